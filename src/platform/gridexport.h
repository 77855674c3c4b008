#pragma once
#include <QString>

class DataGrid;
class ExportProgress;
class Prompter;
class QIODevice;
class XlsxWorkbook;

// Saving what a list shows as a spreadsheet file, from the lists' "导出到Excel" buttons:
//     ExportDBGridEhToXls(*DBGrid2, *session.prompter);
// Each runs the whole exchange with the operator (file chooser, notices) and does nothing for a
// closed or empty list. One export runs at a time: a call while another runs returns at once.
// A failed write is reported and leaves no file (and no half file) under the chosen name.

// An Excel 2.x (BIFF2) .xls file of our own writer: titles in row 0, the sheet column of each
// cell is the grid column's index (hidden columns leave their column empty); a Null is written
// as its column's empty value (0 or empty text). Afterwards the list stands on its first row,
// "数据导出完毕！" is shown and then the file's folder.
void ExportDBGridEhToXls(DataGrid &grid, Prompter &prompter);
// The same file, for the lists shown in plain grids: one writer serves both kinds of list.
void ExportDBGridToXls(DataGrid &grid, Prompter &prompter);

// An .xlsx workbook laid out as a workbook filled cell by cell: titles in row 1, visible
// columns only from column 1, no gaps; a Null leaves its cell empty. Afterwards the workbook is
// opened for the operator.
void ExportDBGridToExcel(DataGrid &grid, Prompter &prompter);

// True while an export writes.
bool gridExportRunning();

// The writing steps on their own (benchmarks, tests): the titles and the first maxRows rows
// (at most 65535). False, with the reason in *error, when the device failed or the list changed
// or went away during the write; progress may be null.
bool writeGridBiff2(DataGrid &grid, QIODevice &out, int maxRows, ExportProgress *progress,
                    QString *error = nullptr);
bool writeGridXlsx(DataGrid &grid, XlsxWorkbook &book, int maxRows, ExportProgress *progress,
                   QString *error = nullptr);

// The name the .xlsx workbook is saved under for the name the operator chose.
QString workbookFileName(const QString &chosen);
