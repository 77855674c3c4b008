-- The document summary reads one kind's headers of a long period in number order along this
-- index, testing the kind and the date on its entries instead of reading every header first.
CREATE INDEX x_djhzb_number_kind ON x_djhzb(djh, djlx, drq);
