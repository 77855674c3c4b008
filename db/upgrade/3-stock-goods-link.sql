-- Each stock row carries the iid of its batch's goods row (0 when there is none), so the stock
-- report joins the two tables on one integer instead of the seven key columns.
ALTER TABLE x_jxcb ADD COLUMN spiid INTEGER NOT NULL DEFAULT 0;
UPDATE x_jxcb SET spiid = g.iid FROM x_spmcb g WHERE g.spmc = x_jxcb.spmc
    AND g.xhgg = x_jxcb.xhgg AND g.ph = x_jxcb.ph AND g.yxrq = x_jxcb.yxrq
    AND g.pzwj = x_jxcb.pzwj AND g.sccj = x_jxcb.sccj AND g.scrq = x_jxcb.scrq;
-- The report's indexes (see schema.sql).
CREATE INDEX x_spmcb_report_pxm ON x_spmcb(pxm, iid, spmc, xhgg, jhdj) WHERE pxm IS NOT NULL;
CREATE INDEX x_spmcb_report_yxrq ON x_spmcb(yxrq, iid, spmc, xhgg, jhdj) WHERE yxrq IS NOT NULL;
CREATE INDEX x_spmcb_report_ph ON x_spmcb(ph, iid, spmc, xhgg, jhdj) WHERE ph IS NOT NULL;
CREATE INDEX x_jxcb_spiid ON x_jxcb(spiid, sl) WHERE spiid > 0;
CREATE INDEX x_jxcb_unlinked ON x_jxcb(spiid) WHERE spiid = 0;
