-- The document summary finds the first and last number of a period's headers from each day's
-- first and last entry of this index, and walks the plain number index between them, whose
-- order (number, then row id) is the list's: the walk starts at the period instead of at the
-- kind's first header, and the number-kind index it used to walk serves nothing now.
DROP INDEX x_djhzb_number_kind;
CREATE INDEX x_djhzb_kind_date ON x_djhzb(djlx, drq, djh);
