#pragma once
#include "domain/listquery.h"

#include <QString>

// The goods-batch statements behind the pick lists of the document forms (parties,
// manufacturers and phrases: domain/masterdata/picks.h): each lists what the typed text
// finds, for the pick list's grid to show. The text's wildcards match themselves.

// Goods batches with their stock (goods joined with stock on the batch key) whose name, search
// code or model holds the text anywhere, by name, model and batch number: the entry tabs' pick.
BoundQuery batchesContaining(const QString &text);

// Goods batches with their stock, joined on the whole batch key with unit and licence number,
// whose name, search code or model starts with the text: the line edit's pick.
BoundQuery batchesStartingWith(const QString &text);
