#pragma once
#include <QString>
#include <functional>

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

// The program's settings: section "judge" of the ini file beside the executable, 25 keys. The
// file keeps its text values; each member names its key. saveSettings() writes them all.
class TGlobal
{
public:
    // The ini file of an executable: its folder + its file name without ".exe" + ".ini".
    static QString iniFileNameFor(const QString &executablePath);

    explicit TGlobal(const QString &iniFileName);
    ~TGlobal(); // saves; a failure goes to whenFinalSaveFails, else to standard error
    TGlobal(const TGlobal &) = delete;
    TGlobal &operator=(const TGlobal &) = delete;

    void loadSettings();
    // Replaces the file whole; throws AppError when it cannot, and the file is then as it was.
    void saveSettings();

    QString IniFileName;
    // Shows why the save at the end failed, where the operator can still see it.
    std::function<void(const QString &)> whenFinalSaveFails;

    // Read by nothing; loaded and written back as they are.
    QString keptZg;         // str_zg
    QString keptKj;         // str_kj
    QString keptBt;         // str_bt
    QString keptQy;         // str_qy
    QString keptPrintMode1; // strdyfs1
    QString keptPrintMode2; // strdyfs2
    QString keptHd;         // s_hd

    QString lastBiller;       // str_skr: biller last used, offered when a sales document starts
    QString lastSalesperson;  // str_ywy: salesperson of the last sales line added; read by nothing
    QString companyName;      // str_gsmc: own company, printed on documents and statements
    QString companyPhone;     // str_gsdh
    QString companyAddress;   // str_gsdz
    QString autoBackupFolder; // strautobf: folder of the automatic backup at exit
    QString lastOperator;     // strjczy: number of the operator who last logged in

    FlagSetting printOnSave{"Y", "N"};        // strdyf: print a document directly when saved
    FlagSetting refuseBeyondStock{"Y", "N"};  // str_kc: refuse an outbound line beyond the stock
    FlagSetting enableCheck{"Y", "N"};        // strqyjy: hidden option, affects nothing
    FlagSetting followLastPrice{"Y", "N"};    // strjyjg: a customer's last sale price is offered
    FlagSetting printLicenceNumber{"1", "0"}; // strxkzh: templates with the licence number
    // s_jqx: the logged-in operator may use sales and receivables only
    FlagSetting salesOnlyOperator{"是", "否"};
    // s_djhbh: new document numbers follow the entry date
    FlagSetting numberByEntryDate{"是", "否"};

    NumberSetting decimalPlaces;    // strws: shown in a hidden box, affects nothing
    NumberSetting linesPerPage;     // strdyhs: lines per printed document page
    NumberSetting priceDecimals;    // s_xsw: decimals of printed unit prices, 2 or 3
    PaperLayoutSetting paperLayout; // stra2

private:
    template <typename Visit> void forEachKey(Visit &&visit);
};
