#pragma once
#include <QFrame>
#include <QStringList>
#include <QVector>

class QLabel;

// A status bar of fixed panels under a list: caption panels and value panels side by side
// ("总数量", the total, "总金额", the total). The panels are given in the form's layout.
class StatusPanels : public QFrame
{
    Q_OBJECT
    Q_PROPERTY(QStringList panels READ panels WRITE setPanels)
public:
    explicit StatusPanels(QWidget *parent = nullptr);

    // One panel per text, replacing the panels there were.
    void setPanels(const QStringList &texts);
    QStringList panels() const;

    QString panelText(int index) const;
    void setPanelText(int index, const QString &text);
    // The label of one panel; nullptr when there is no such panel.
    QLabel *panel(int index) const;

private:
    QVector<QLabel *> labels_;
};
