-- Entering the master-data tab clears the goods marks; the marked rows are found through this
-- index instead of reading every goods row.
CREATE INDEX x_spmcb_marked ON x_spmcb(iid) WHERE sfxz<>0;
