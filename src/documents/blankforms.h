#pragma once
#include "documents/printing.h"

#include <QString>

class Session;
class Settings;

// The blank-form print of the sales tab and the template design menus.

// "report/sdg_ky.rmf", or "report/sdg_k.rmf" when strxkzh is "0".
QString selectBlankFormTemplate(const Settings &settings);
// "空白报表打印" (N1 of pop2): the working sales document on the blank-form template.
void printBlankForm(Session &session, EntryDocument &doc);
// "空白表格设计" (N2 of pop2).
void designBlankForm(Session &session);
// "出库对帐单设计" / "入库对帐单设计" (MenuItem1 / MenuItem2 of pop1): the batch statements'
// templates "report/sdgdz.rmf" / "report/sdgdzr.rmf".
QString statementTemplate(DocumentKind kind);
void designStatementTemplate(Session &session, DocumentKind kind);
// "报表设计" of the help tab (SpeedButton35): "report/sdg.rmf", refused with
// "报表模板没有找到！" when the file is missing.
void designFirstDocumentTemplate(Session &session);
