-- The line query reads one kind's lines in number order along an index instead of sorting every
-- row first, and sums a period's quantity and amount from an index.
CREATE INDEX x_djmxb_kind_number ON x_djmxb(djlx, djh, iid, drq);
CREATE INDEX x_djmxb_kind_date ON x_djmxb(djlx, drq, sl, je);
