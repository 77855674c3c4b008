#pragma once
#include <QString>

class DataGrid;
class ExportProgress;
class Prompter;
class QIODevice;
class XlsxWorkbook;

// Saving what a list shows as a spreadsheet file, from the lists' "导出到Excel" buttons:
//     exportDBGridEhToXls(*DBGrid2, *session.prompter);
// Each runs the whole exchange with the operator (file chooser, notices) and does nothing for a
// closed or empty list. One export runs at a time: a call while another runs returns at once.
// A name the operator types ending in ".xls" or ".xlsx" (in any case) decides the file's format;
// any other name gets the extension of the way's own format. The file is replaced whole or not
// at all: a failed write is reported, in Chinese, and leaves the old file as it was. A written
// file ends with "数据导出完毕！", which also tells how many texts the format had to cut.

// The way of the Excel 2.x (BIFF2) .xls file of our own writer: titles in row 0, the sheet
// column of each cell is the grid column's index (hidden columns leave their column empty); a
// Null is written as its column's empty value (0 or empty text). Afterwards the list stands on
// its first row and the file's folder is shown.
void exportDBGridEhToXls(DataGrid &grid, Prompter &prompter);
// The same file, for the lists shown in plain grids: one writer serves both kinds of list.
void exportDBGridToXls(DataGrid &grid, Prompter &prompter);

// The way of the .xlsx workbook laid out as a workbook filled cell by cell: titles in row 1,
// visible columns only from column 1, no gaps; a Null leaves its cell empty. An existing file
// is replaced only after a question. Afterwards the file is opened for the operator.
void exportDBGridToExcel(DataGrid &grid, Prompter &prompter);

// True while an export writes.
bool gridExportRunning();

enum class SheetFormat { Xls, Xlsx };

struct ExportTarget {
    QString fileName;
    SheetFormat format;
};

// The file written for the name the operator typed, and its format; own is the way's format.
ExportTarget exportTarget(const QString &typed, SheetFormat own);

// The writing steps on their own (benchmarks, tests): the titles and the first maxRows rows
// (at most 65535). False, with the reason in *error, when the device failed or the list changed
// or went away during the write; progress may be null; *cutTexts counts the texts cut to the
// format's limit.
bool writeGridBiff2(DataGrid &grid, QIODevice &out, int maxRows, ExportProgress *progress,
                    QString *error = nullptr, int *cutTexts = nullptr);
bool writeGridXlsx(DataGrid &grid, XlsxWorkbook &book, int maxRows, ExportProgress *progress,
                   QString *error = nullptr, int *cutTexts = nullptr);
