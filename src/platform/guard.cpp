#include "platform/guard.h"

#include "data/errors.h"
#include "platform/keyboard.h"
#include "platform/programfont.h"
#include "platform/prompter.h"

#include <QAbstractButton>
#include <cstdio>

void guarded(Prompter &prompter, const std::function<void()> &handler)
{
    try {
        handler();
    } catch (const DbError &e) {
        // The operator reads what happened and what to do; the technical text is kept for
        // whoever looks into it.
        std::fprintf(stderr, "%s\n", e.technical().toUtf8().constData());
        prompter.error(e.text());
    } catch (const AppError &e) {
        prompter.error(e.text());
    } catch (const std::exception &e) {
        prompter.error(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        prompter.error(QStringLiteral("未知错误"));
    }
}

void onClick(QAbstractButton *button, Prompter &prompter, std::function<void()> handler)
{
    // Every form wires its buttons here: the keyboard rules and the font are in place wherever
    // one exists.
    installKeyboardRules();
    ensureProgramFont();
    QObject::connect(button, &QAbstractButton::clicked, button,
                     [&prompter, handler = std::move(handler)] { guarded(prompter, handler); });
}

void onToggled(QAbstractButton *box, Prompter &prompter, std::function<void()> handler)
{
    QObject::connect(box, &QAbstractButton::toggled, box,
                     [&prompter, handler = std::move(handler)] { guarded(prompter, handler); });
}

void onSelected(QAbstractButton *radio, Prompter &prompter, std::function<void()> handler)
{
    QObject::connect(radio, &QAbstractButton::toggled, radio,
                     [&prompter, handler = std::move(handler)](bool on) {
                         if (on)
                             guarded(prompter, handler);
                     });
}
