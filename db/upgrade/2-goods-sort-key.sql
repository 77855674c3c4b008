-- The goods rows carry their pinyin order (pxm, added and filled by the program's part of this
-- step), so the lists in that order read an index; the stock report reads each batch's stock
-- from an index alone.
CREATE INDEX x_spmcb_pxm ON x_spmcb(pxm);
CREATE INDEX x_jxcb_stock ON x_jxcb(spmc, xhgg, ph, yxrq, pzwj, sccj, scrq, sl, dw, jx);
