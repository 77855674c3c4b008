#pragma once
// Settings (originally TGlobal): the program's settings.
#include <QString>
#include <functional>
#include <variant>
#include <vector>

// A setting that keeps the text the ini file holds, so a value the program never set is written
// back exactly as it was read. The typed settings below read their value from this text and
// replace it with their canonical text only when the program assigns a value.
class StoredText
{
public:
    const QString &text() const { return text_; }
    void setText(const QString &text) { text_ = text; }

protected:
    QString text_;
};

// A yes/no setting: on only for the exact text `on` ("Y" is on, "y" and "yes" are not); assigning
// a value writes `on` or `off`.
class FlagSetting : public StoredText
{
public:
    FlagSetting(const char *on, const char *off) : on_(on), off_(off) {}
    operator bool() const { return text_ == QString::fromUtf8(on_); }
    // Exactly the off text: a value that is neither on nor off is neither.
    bool isOffText() const { return text_ == QString::fromUtf8(off_); }
    FlagSetting &operator=(bool on)
    {
        text_ = QString::fromUtf8(on ? on_ : off_);
        return *this;
    }
    FlagSetting &operator=(const char *) = delete; // "N" would read as true: set a bool

private:
    const char *on_;
    const char *off_;
};

// A number setting. The text may hold anything; reading it as a number fails with AppError.
class NumberSetting : public StoredText
{
public:
    int toInt() const;       // throws AppError unless the text is a whole number
    double toNumber() const; // throws AppError unless the text is a number
    NumberSetting &operator=(int value)
    {
        text_ = QString::number(value);
        return *this;
    }
};

// The paper layout of printed documents and the template family it selects.
enum class PaperLayout {
    A4Thirds,          // "Y": A4 in thirds (rba2)
    A4ThirdsThreeLine, // "k": three lines on A4 thirds (rba4)
    Halves,            // any other text, written "N" (rba3)
};

class PaperLayoutSetting : public StoredText
{
public:
    PaperLayout value() const;
    PaperLayoutSetting &operator=(PaperLayout layout);
};

class Settings;

// One key of the section "judge": the member that holds it (its type is the member's type), the
// text it has when the file lacks the key, and what the program does with it.
struct SettingKey {
    const char *key;
    std::variant<QString Settings::*, FlagSetting Settings::*, NumberSetting Settings::*,
                 PaperLayoutSetting Settings::*>
        member;
    const char *defaultText;
    const char *meaning;
};

// The program's settings: section "judge" of the ini file beside the executable, 25 keys. The
// file keeps its text values. Every key with its member, default and meaning is declared once,
// in keys(); loading, saving and the defaults come from there.
class Settings
{
public:
    // The ini file of an executable: its folder + its file name without ".exe" + ".ini".
    static QString iniFileNameFor(const QString &executablePath);
    // Every key, in the order the file holds them.
    static const std::vector<SettingKey> &keys();

    explicit Settings(const QString &iniFileName);
    ~Settings(); // saves; a failure goes to whenFinalSaveFails, else to standard error
    Settings(const Settings &) = delete;
    Settings &operator=(const Settings &) = delete;

    void loadSettings();
    // Replaces the file whole; throws AppError when it cannot, and the file is then as it was.
    void saveSettings();

    // The declared default of a setting, and setting it back to that.
    QString defaultText(const StoredText &setting) const;
    void resetToDefault(StoredText &setting);
    // The paper layout with the lines per page that its templates hold.
    void choosePaperLayout(PaperLayout layout);

    QString IniFileName;
    // Shows why the save at the end failed, where the operator can still see it.
    std::function<void(const QString &)> whenFinalSaveFails;

    QString keptZg, keptKj, keptBt, keptQy, keptPrintMode1, keptPrintMode2, keptHd;
    QString lastBiller, lastSalesperson, companyName, companyPhone, companyAddress;
    QString autoBackupFolder, lastOperator;

    FlagSetting printOnSave{"Y", "N"};
    FlagSetting refuseBeyondStock{"Y", "N"};
    FlagSetting enableCheck{"Y", "N"};
    FlagSetting followLastPrice{"Y", "N"};
    FlagSetting printLicenceNumber{"1", "0"};
    FlagSetting salesOnlyOperator{"是", "否"};
    FlagSetting numberByEntryDate{"是", "否"};

    NumberSetting decimalPlaces;
    NumberSetting linesPerPage;
    NumberSetting priceDecimals;
    PaperLayoutSetting paperLayout;
};
