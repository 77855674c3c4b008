-- The document summary walks one kind's headers in number order from the first number of a
-- period's headers to the last, found from each day's first and last entry of the kind-date
-- index: the walk starts at the period instead of at the kind's first header. The kind leads
-- the number index so that the walk passes no header of the other kind and the kind's own first
-- and last number are one step each; the row id after the number keeps headers of one number
-- in the order they were entered.
DROP INDEX x_djhzb_number_kind;
CREATE INDEX x_djhzb_kind_number ON x_djhzb(djlx, djh, iid, drq);
CREATE INDEX x_djhzb_kind_date ON x_djhzb(djlx, drq, djh);
