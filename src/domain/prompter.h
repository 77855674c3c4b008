#pragma once
#include <QString>

class QDialog;
class QWidget;

// Every message box, question, file or folder chooser, "open this folder" and modal dialog run
// goes through here, so tests can script the answers and nothing outside the program starts.
class Prompter
{
public:
    virtual ~Prompter() = default;

    // The application title: the caption of plain notices.
    static QString appTitle();

    // A plain notice; an empty caption means the application title.
    virtual void message(const QString &text, const QString &caption = {}) = 0;
    // The application's error box (an exception that reached a handler's guard).
    virtual void error(const QString &text) = 0;
    // A Yes/No question with the question icon; true for Yes.
    virtual bool question(const QString &text, const QString &caption = QStringLiteral("询问")) = 0;
    // File and folder choosers; an empty result means cancelled.
    virtual QString openFileName(const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString saveFileName(const QString &caption, const QString &dir,
                                 const QString &filter) = 0;
    virtual QString folder(const QString &caption, const QString &dir) = 0;
    // Shows a folder in the desktop's file manager.
    virtual void openFolder(const QString &path) = 0;
    // Runs a dialog modally and returns its result code.
    virtual int execDialog(QDialog &dialog) = 0;

    // Parent widget for the real boxes.
    void setParentWidget(QWidget *w) { parent_ = w; }
    QWidget *parentWidget() const { return parent_; }

private:
    QWidget *parent_ = nullptr;
};
