#pragma once
#include "domain/listquery.h"

#include <QString>

// The statements behind the pick lists of the document forms: each lists what the typed text
// finds, for the pick list's grid to show. The text's wildcards match themselves.

// Parties of one kind ("客户" or "供应商") with the text anywhere in the name or search code, by
// name in pinyin order.
BoundQuery PartiesContaining(const QString &text, const QString &kind);

// Goods batches with their stock (goods joined with stock on the batch key) whose name, search
// code or model holds the text anywhere, by name, model and batch number: the entry tabs' pick.
BoundQuery BatchesContaining(const QString &text);

// Goods batches with their stock, joined on the whole batch key with unit and licence number,
// whose name, search code or model starts with the text: the line edit's pick.
BoundQuery BatchesStartingWith(const QString &text);

// Manufacturers whose name or search code starts with the text, in the order they were entered.
BoundQuery ManufacturersStartingWith(const QString &text);

// Summary phrases of money records that start with the text, in pinyin order.
BoundQuery PhrasesStartingWith(const QString &text);
