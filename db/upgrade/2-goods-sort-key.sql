-- The goods rows carry their pinyin order (pxm, added and filled by the program's part of this
-- step), so the lists in that order read an index instead of sorting.
CREATE INDEX x_spmcb_pxm ON x_spmcb(pxm);
