/*
 * A row of sunken, mouse-selectable labels in a horizontal layout, rebuilt whenever the panels
 * property is set, with access to each label by index. An index outside the current panel count
 * reads as an empty string or nullptr, and a write to it is ignored.
 */
#include "stock/statuspanels.h"

#include <QHBoxLayout>
#include <QLabel>

StatusPanels::StatusPanels(QWidget *parent) : QFrame(parent)
{
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void StatusPanels::setPanels(const QStringList &texts)
{
    // Takes out every earlier label and the stretch added at the end last time, deleting each
    // label, so repeated calls don't pile up widgets.
    while (QLayoutItem *item = layout()->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    labels_.clear();
    for (const QString &text : texts) {
        auto *label = new QLabel(text, this);
        // The name carries the panel index, so the third panel of a frame named sb is sb_panel2.
        label->setObjectName(objectName() + QStringLiteral("_panel%1").arg(labels_.size()));
        label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
        label->setMinimumWidth(110);
        label->setTextInteractionFlags(Qt::TextSelectableByMouse);
        layout()->addWidget(label);
        labels_ << label;
    }
    static_cast<QHBoxLayout *>(layout())->addStretch();
}

QStringList StatusPanels::panels() const
{
    QStringList out;
    for (const QLabel *l : labels_)
        out << l->text();
    return out;
}

QString StatusPanels::panelText(int index) const
{
    return index >= 0 && index < labels_.size() ? labels_[index]->text() : QString();
}

void StatusPanels::setPanelText(int index, const QString &text)
{
    if (index >= 0 && index < labels_.size())
        labels_[index]->setText(text);
}

QLabel *StatusPanels::panel(int index) const
{
    return index >= 0 && index < labels_.size() ? labels_[index] : nullptr;
}
