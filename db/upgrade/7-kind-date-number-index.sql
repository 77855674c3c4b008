-- The line query and the statements find the first and last number of a period's lines from
-- each day's first and last entry of this index, so a list in number order starts its walk
-- along the kind-number index at the period instead of at the kind's first line.
DROP INDEX x_djmxb_kind_date;
CREATE INDEX x_djmxb_kind_date ON x_djmxb(djlx, drq, djh, sl, je);
