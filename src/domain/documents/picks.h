#pragma once
#include "domain/boundstatement.h"

#include <QString>

// The statements behind the pick lists of the document forms: each lists what the typed text
// finds, for the pick list's grid to show. The text's wildcards match themselves.

// Parties of one kind ("客户" or "供应商") with the text anywhere in the name or search code, by
// name in pinyin order.
BoundStatement PartiesContaining(const QString &text, const QString &kind);

// Goods batches with their stock (goods joined with stock on the batch key) whose name, search
// code or model holds the text anywhere, by name, model and batch number: the entry tabs' pick.
BoundStatement BatchesContaining(const QString &text);

// Goods batches with their stock, joined on the whole batch key with unit and licence number,
// whose name, search code or model starts with the text: the line edit's pick.
BoundStatement BatchesStartingWith(const QString &text);

// Manufacturers whose name or search code starts with the text, in the order they were entered.
BoundStatement ManufacturersStartingWith(const QString &text);

// Summary phrases of money records that start with the text, in pinyin order.
BoundStatement PhrasesStartingWith(const QString &text);
