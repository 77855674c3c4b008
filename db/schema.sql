-- The program's database. Conventions: iid AUTOINCREMENT (never reused), key and name text
-- NOT NULL DEFAULT '' COLLATE NOCASE, floats REAL, Yes/No 0/1, date-times as
-- 'YYYY-MM-DD HH:MM:SS' text (declared DATETIME so readers show them as dates).
PRAGMA journal_mode=DELETE;
-- The schema's version. A file of an earlier version is brought up to this one by the steps in
-- db/upgrade/ when it opens; a file of a later version is refused.
PRAGMA user_version=8;

-- Working lines of the document being entered; the same columns in the same order as x_djmxb,
-- so rows copy between them with insert ... select * and keep their iid.
CREATE TABLE x_djmxlsb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    djh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khzjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khdz TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    drq DATETIME,
    jsr TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    spmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    spzjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    xhgg TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dw TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dj REAL NOT NULL DEFAULT 0,
    sl REAL NOT NULL DEFAULT 0,
    je REAL NOT NULL DEFAULT 0,
    ylk TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ywy TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sccj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    jx TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ph TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zl TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    yxrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    djlx TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    jhdj REAL NOT NULL DEFAULT 0,
    scrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sgdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zdjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Saved document lines.
CREATE TABLE x_djmxb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    djh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khzjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khdz TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    drq DATETIME,
    jsr TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    spmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    spzjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    xhgg TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dw TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dj REAL NOT NULL DEFAULT 0,
    sl REAL NOT NULL DEFAULT 0,
    je REAL NOT NULL DEFAULT 0,
    ylk TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ywy TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sccj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    jx TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ph TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zl TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    yxrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    djlx TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    jhdj REAL NOT NULL DEFAULT 0,
    scrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sgdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zdjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Document headers.
CREATE TABLE x_djhzb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    djh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khzjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khdz TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    drq DATETIME,
    jsr TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zsl REAL NOT NULL DEFAULT 0,
    zje REAL NOT NULL DEFAULT 0,
    ylk TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ywy TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    djlx TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bz TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    yfkje REAL NOT NULL DEFAULT 0,
    wfkje REAL NOT NULL DEFAULT 0,
    sgdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Money received and paid.
CREATE TABLE x_hkb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    zddh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sddh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    qkdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zy TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    hkje REAL NOT NULL DEFAULT 0,
    djrq DATETIME,
    czy TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    lxdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bz TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Goods, one row per batch.
CREATE TABLE x_spmcb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    spmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    xhgg TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dw TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dj REAL NOT NULL DEFAULT 0,
    pyzjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    jx TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    jhdj REAL NOT NULL DEFAULT 0,
    ph TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    yxrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    pzwj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sccj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    scrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sfxz INTEGER NOT NULL DEFAULT 0,
    -- The pinyin order of spmc, then xhgg, written by the program with every row (goodsSortKey).
    pxm TEXT NOT NULL DEFAULT ''
);

-- Stock, one row per batch.
CREATE TABLE x_jxcb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    spmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    xhgg TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dw TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    jx TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sl REAL NOT NULL DEFAULT 0,
    je REAL NOT NULL DEFAULT 0,
    ph TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    yxrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    pzwj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sccj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    scrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    pyzjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    -- The iid of the batch's goods row (x_spmcb), written by the program with the rows of either
    -- table: the stock report joins on it. 0 while the batch has no goods row (or the row was
    -- written by another tool: the report links such rows first).
    spiid INTEGER NOT NULL DEFAULT 0
);

-- Last sale price per customer and batch.
CREATE TABLE x_jyb (
    spmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    xhgg TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sccj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ph TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    pzwj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    yxrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    scrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dj REAL NOT NULL DEFAULT 0,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Customers and suppliers.
CREATE TABLE x_khmcb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khdz TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    pyzjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bz TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Operators and staff; mm holds a libsodium password hash, never the password.
CREATE TABLE zgxxb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    py TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zgxm TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bz TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    mm TEXT NOT NULL DEFAULT '',
    jqx TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Manufacturers.
CREATE TABLE x_sccjb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    sccj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    pyzjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Registration certificate numbers.
CREATE TABLE x_pzwjb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    pzwj TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Storage and transport conditions.
CREATE TABLE x_cytjb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    cytj TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Summary phrases of money records.
CREATE TABLE x_zyb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    zymc TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Stocktaking records.
CREATE TABLE x_ckpdb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    spmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    xhgg TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dw TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    jx TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    kcsl REAL NOT NULL DEFAULT 0,
    pdsl REAL NOT NULL DEFAULT 0,
    yksl REAL NOT NULL DEFAULT 0,
    bz TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    drq DATETIME,
    ph TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    yxrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    pzwj TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    scrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sccj TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Rows of the period statement being built.
CREATE TABLE x_cwmxb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    khbh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    drq DATETIME,
    strdrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    djh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    spmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    xhgg TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dw TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sl REAL,
    dj REAL,
    je REAL,
    yfkje REAL,
    qkje REAL,
    bzsm TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ksrq DATETIME,
    jsrq DATETIME,
    pxdrq DATETIME,
    ye REAL,
    zdjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Head of the period statement being built.
CREATE TABLE x_cwhzb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    khbh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    lxr TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    lxdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    czhm TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ksrq DATETIME,
    jsrq DATETIME,
    sqje REAL NOT NULL DEFAULT 0,
    bqxsje REAL NOT NULL DEFAULT 0,
    bqfkje REAL NOT NULL DEFAULT 0,
    bqjyje REAL NOT NULL DEFAULT 0,
    dzrq DATETIME,
    zdr TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zdjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bzsm TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Archived statement rows.
CREATE TABLE x_cwmxb_bak (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    khbh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    drq DATETIME,
    strdrq TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    djh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    spmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    xhgg TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    dw TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    sl REAL,
    dj REAL,
    je REAL,
    yfkje REAL,
    qkje REAL,
    bzsm TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ksrq DATETIME,
    jsrq DATETIME,
    zdjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Archived statement heads.
CREATE TABLE x_cwhzb_bak (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    khbh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    khmc TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    lxr TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    lxdh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    czhm TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    ksrq DATETIME,
    jsrq DATETIME,
    sqje REAL NOT NULL DEFAULT 0,
    bqxsje REAL NOT NULL DEFAULT 0,
    bqfkje REAL NOT NULL DEFAULT 0,
    bqjyje REAL NOT NULL DEFAULT 0,
    dzrq DATETIME,
    zdr TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    zdjh TEXT NOT NULL DEFAULT '' COLLATE NOCASE,
    bzsm TEXT NOT NULL DEFAULT '' COLLATE NOCASE
);

-- Print buffer: one head row per printed page or party (drq holds date text or a date-time).
CREATE TABLE tb_khb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    khmc TEXT NOT NULL DEFAULT '',
    khdh TEXT NOT NULL DEFAULT '',
    khdz TEXT NOT NULL DEFAULT '',
    gsmc TEXT NOT NULL DEFAULT '',
    gsdh TEXT NOT NULL DEFAULT '',
    gsdz TEXT NOT NULL DEFAULT '',
    jsr TEXT NOT NULL DEFAULT '',
    drq,
    djh TEXT NOT NULL DEFAULT '',
    ylk TEXT NOT NULL DEFAULT '',
    ywy TEXT NOT NULL DEFAULT '',
    jedx TEXT NOT NULL DEFAULT '',
    bz TEXT NOT NULL DEFAULT '',
    zsl TEXT NOT NULL DEFAULT '',
    zje TEXT NOT NULL DEFAULT '',
    zdjh TEXT NOT NULL DEFAULT '',
    sgdh TEXT NOT NULL DEFAULT '',
    ddbh TEXT NOT NULL DEFAULT '',
    khbh TEXT NOT NULL DEFAULT '',
    pyzjh TEXT NOT NULL DEFAULT '',
    lxr TEXT NOT NULL DEFAULT '',
    lxdh TEXT NOT NULL DEFAULT '',
    czy TEXT NOT NULL DEFAULT '',
    bzsm TEXT NOT NULL DEFAULT '',
    htbh TEXT NOT NULL DEFAULT '',
    ddzt TEXT NOT NULL DEFAULT '',
    ddsl REAL,
    ddje REAL
);

-- Print buffer: the lines.
CREATE TABLE tb_mxb (
    iid INTEGER PRIMARY KEY AUTOINCREMENT,
    djh TEXT NOT NULL DEFAULT '',
    khmc TEXT NOT NULL DEFAULT '',
    khdh TEXT NOT NULL DEFAULT '',
    khdz TEXT NOT NULL DEFAULT '',
    khzjh TEXT NOT NULL DEFAULT '',
    drq,
    jsr TEXT NOT NULL DEFAULT '',
    spmc TEXT NOT NULL DEFAULT '',
    xhgg TEXT NOT NULL DEFAULT '',
    dw TEXT NOT NULL DEFAULT '',
    spzjh TEXT NOT NULL DEFAULT '',
    dj TEXT NOT NULL DEFAULT '',
    sl TEXT NOT NULL DEFAULT '',
    je TEXT NOT NULL DEFAULT '',
    jedx TEXT NOT NULL DEFAULT '',
    ylk TEXT NOT NULL DEFAULT '',
    ywy TEXT NOT NULL DEFAULT '',
    sccj TEXT NOT NULL DEFAULT '',
    jx TEXT NOT NULL DEFAULT '',
    ph TEXT NOT NULL DEFAULT '',
    scrq TEXT NOT NULL DEFAULT '',
    zl TEXT NOT NULL DEFAULT '',
    yxrq TEXT NOT NULL DEFAULT '',
    zdjh TEXT NOT NULL DEFAULT '',
    ixh INTEGER,
    strdrq TEXT NOT NULL DEFAULT '',
    ddbh TEXT NOT NULL DEFAULT '',
    khbh TEXT NOT NULL DEFAULT '',
    bzsm TEXT NOT NULL DEFAULT '',
    ddsl TEXT NOT NULL DEFAULT '',
    ddje TEXT NOT NULL DEFAULT '',
    yfkje REAL,
    qkje REAL,
    ye REAL
);

-- Indexes of the hot lookups (a prefix LIKE uses them because the columns are NOCASE).
CREATE INDEX x_djmxb_djh ON x_djmxb(djh);
CREATE INDEX x_djmxb_drq ON x_djmxb(drq);
CREATE INDEX x_djmxb_khmc ON x_djmxb(khmc);
CREATE INDEX x_djmxb_batch ON x_djmxb(spmc, xhgg, ph);
-- The line query: one kind's lines in number order with their date, read without a sort; the
-- first and last number of each day (where that walk starts and ends for a period), and the
-- totals of a period from the index alone.
CREATE INDEX x_djmxb_kind_number ON x_djmxb(djlx, djh, iid, drq);
CREATE INDEX x_djmxb_kind_date ON x_djmxb(djlx, drq, djh, sl, je);
CREATE INDEX x_djhzb_djh ON x_djhzb(djh);
CREATE INDEX x_djhzb_drq ON x_djhzb(drq);
CREATE INDEX x_djhzb_khmc ON x_djhzb(khmc);
-- The document summary: one kind's headers in number order with their date, read without a
-- sort; the first and last number of each day (where that walk starts and ends for a period),
-- and a period's headers of one kind.
CREATE INDEX x_djhzb_kind_number ON x_djhzb(djlx, djh, iid, drq);
CREATE INDEX x_djhzb_kind_date ON x_djhzb(djlx, drq, djh);
CREATE INDEX x_hkb_qkdh ON x_hkb(qkdh);
CREATE INDEX x_hkb_zddh ON x_hkb(zddh);
CREATE INDEX x_hkb_khmc ON x_hkb(khmc, djrq);
CREATE INDEX x_hkb_djrq ON x_hkb(djrq);
-- One goods row and one stock row per batch.
CREATE UNIQUE INDEX x_spmcb_batch ON x_spmcb(spmc, xhgg, ph, yxrq, pzwj, sccj, scrq);
CREATE INDEX x_spmcb_pyzjh ON x_spmcb(pyzjh);
CREATE UNIQUE INDEX x_jxcb_batch ON x_jxcb(spmc, xhgg, ph, yxrq, pzwj, sccj, scrq);
-- Goods in pinyin order of name and model, without a sort.
CREATE INDEX x_spmcb_pxm ON x_spmcb(pxm);
CREATE INDEX x_spmcb_marked ON x_spmcb(iid) WHERE sfxz<>0;
CREATE INDEX x_jxcb_pyzjh ON x_jxcb(pyzjh);
-- The stock report's: the goods in each of its orders with what the report filters and values
-- by, the stock row of a goods row with its quantity, and the stock rows not linked to a goods
-- row. Partial, so that only statements naming their condition read them: other statements'
-- reads without an order keep the order they had.
CREATE INDEX x_spmcb_report_pxm ON x_spmcb(pxm, iid, spmc, xhgg, jhdj) WHERE pxm IS NOT NULL;
CREATE INDEX x_spmcb_report_yxrq ON x_spmcb(yxrq, iid, spmc, xhgg, jhdj) WHERE yxrq IS NOT NULL;
CREATE INDEX x_spmcb_report_ph ON x_spmcb(ph, iid, spmc, xhgg, jhdj) WHERE ph IS NOT NULL;
CREATE INDEX x_jxcb_spiid ON x_jxcb(spiid, sl) WHERE spiid > 0;
CREATE INDEX x_jxcb_unlinked ON x_jxcb(spiid) WHERE spiid = 0;
CREATE INDEX x_jyb_batch ON x_jyb(khmc, spmc, xhgg, ph);
CREATE INDEX x_khmcb_khmc ON x_khmcb(khmc, bz);
CREATE INDEX x_khmcb_pyzjh ON x_khmcb(pyzjh);
CREATE INDEX zgxxb_py ON zgxxb(py);
CREATE INDEX x_sccjb_sccj ON x_sccjb(sccj);
CREATE INDEX x_pzwjb_pzwj ON x_pzwjb(pzwj);
CREATE INDEX x_cytjb_cytj ON x_cytjb(cytj);
CREATE INDEX x_zyb_zymc ON x_zyb(zymc);
CREATE INDEX x_ckpdb_drq ON x_ckpdb(drq);
CREATE INDEX x_cwmxb_order ON x_cwmxb(pxdrq, iid);
CREATE INDEX tb_mxb_zdjh ON tb_mxb(zdjh, ixh);
