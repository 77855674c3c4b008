-- One goods row and one stock row per batch: the batch-key indexes become unique. The program
-- removes a batch's extra stock rows left by earlier builds before this runs.
DROP INDEX IF EXISTS x_spmcb_batch;
DROP INDEX IF EXISTS x_jxcb_batch;
CREATE UNIQUE INDEX x_spmcb_batch ON x_spmcb(spmc, xhgg, ph, yxrq, pzwj, sccj, scrq);
CREATE UNIQUE INDEX x_jxcb_batch ON x_jxcb(spmc, xhgg, ph, yxrq, pzwj, sccj, scrq);
