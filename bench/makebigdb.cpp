/*
 * Fills a freshly created benchmark database with generated trade data that is the same on every
 * run, because one fixed-seed generator drives every random choice. Generator::run writes in
 * order: parties, makers, staff and phrase lists; products; batches with their goods rows; sales
 * and purchase documents (lines and headers); per-batch stock and last sale prices; and money
 * records. Each later step reads vectors filled by the earlier ones. make() creates the file from
 * the schema, drops its indexes, inserts everything in one transaction and then rebuilds the
 * indexes. cached() reuses a built file unless the schema is newer. Scale sets the batch and line
 * counts.
 */
#include "makebigdb.h"

#include "data/database.h"
#include "data/gbk.h"
#include "data/passwordhash.h"
#include "data/rounding.h"
#include "data/schemasetup.h"
#include "domain/pinyininitials.h"
#include "rawstatement.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <random>
#include <sqlite3.h>
#include <stdexcept>
#include <vector>

namespace
{

// Bumped whenever the generator writes something else: the cache then gets a new file name.
constexpr int GeneratorVersion = 1;
// Every random choice below flows from this one seed, so two builds at the same scale write the
// same rows.
constexpr quint64 Seed = 20250105;

class Rng
{
public:
    explicit Rng(quint64 seed) : g_(seed) {}
    // Modulo of a 64-bit draw. The argument n must be positive.
    int below(int n) { return int(g_() % quint64(n)); }
    // Inclusive at both ends: between(1, 15) yields 1 through 15.
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    // The top 53 bits scaled into [0, 1).
    double uniform() { return double(g_() >> 11) * 0x1.0p-53; }
    bool chance(double p) { return uniform() < p; }
    // Skewed towards the front: a few parties and goods take most of the trade.
    int skewed(int n, double power) { return std::min(n - 1, int(n * std::pow(uniform(), power))); }
    // Uniform over the array's N entries.
    template <typename T, size_t N> const T &pick(const T (&a)[N])
    {
        return a[size_t(below(int(N)))];
    }
    // The vector must not be empty, since below takes its size as the modulus.
    template <typename T> const T &pick(const std::vector<T> &v)
    {
        return v[size_t(below(int(v.size())))];
    }

private:
    std::mt19937_64 g_;
};

// Stored texts are bound as UTF-8 bytes. The char overload copies a literal's bytes unchanged.
QByteArray u8(const QString &s)
{
    return s.toUtf8();
}
QByteArray u8(const char *s)
{
    return QByteArray(s);
}

const char *const Places[] = {
    "北京", "上海", "广州", "深圳", "天津", "重庆",   "成都",   "武汉", "南京",     "杭州",
    "西安", "长沙", "郑州", "济南", "沈阳", "哈尔滨", "石家庄", "太原", "合肥",     "南昌",
    "福州", "昆明", "贵阳", "南宁", "海口", "兰州",   "银川",   "西宁", "乌鲁木齐", "呼和浩特",
    "长春", "苏州", "宁波", "青岛", "大连", "厦门",   "无锡",   "佛山", "东莞",     "温州"};
const char *const Brands[] = {"康华", "仁和", "恒泰", "华康", "瑞祥", "永安", "济民",
                              "益康", "天元", "博泰", "安泰", "金鹏", "同心", "鑫源",
                              "正大", "中联", "海王", "新华", "东方", "长城"};
const char *const MakerSuffixes[] = {"制药有限公司",     "药业有限公司",     "药业股份有限公司",
                                     "医疗器械有限公司", "生物科技有限公司", "光学有限公司"};
const char *const Districts[] = {
    "城关",   "东城", "西城", "南关",   "北关",   "开发区", "高新区", "新区",   "江北",
    "河西",   "城南", "城北", "滨湖",   "青山",   "红旗",   "解放",   "人民路", "中山路",
    "建设路", "和平", "长安", "新华路", "文化路", "朝阳",   "胜利"};
const char *const CustomerKinds[] = {"人民医院", "中医院",   "妇幼保健院", "社区卫生服务中心",
                                     "卫生院",   "诊所",     "大药房",     "药店",
                                     "眼镜店",   "视光中心", "门诊部",     "连锁药房"};
const char *const SupplierSuffixes[] = {"医药有限公司", "医药股份有限公司", "医疗器械有限公司",
                                        "医药贸易有限公司", "光学有限公司"};
const char *const Provinces[] = {"京", "沪", "粤", "津", "渝", "川", "鄂", "苏", "浙", "陕",
                                 "湘", "豫", "鲁", "辽", "黑", "冀", "晋", "皖", "赣", "闽"};
const char *const Staff[] = {"张伟", "王芳", "李娜", "刘洋", "陈静", "杨磊",
                             "赵敏", "黄强", "周丽", "吴刚", "徐婷", "孙浩"};
const char *const Conditions[] = {"常温", "阴凉", "冷藏(2-8℃)", "避光"};
const char *const Phrases[] = {"货款",     "预付款", "现金收款", "银行转账",
                               "承兑汇票", "退货款", "月结货款"};
// Four of the eight entries are empty, so about half the headers get no remark.
const char *const Remarks[] = {"", "", "", "", "月结", "现金", "货到付款", "急件"};

const char *const DrugStems[] = {
    "阿莫西林",   "头孢克肟",   "头孢氨苄", "布洛芬",     "对乙酰氨基酚",   "奥美拉唑",
    "兰索拉唑",   "氯雷他定",   "西替利嗪", "维生素C",    "维生素B1",       "复合维生素B",
    "板蓝根",     "连花清瘟",   "复方甘草", "硝苯地平",   "氨氯地平",       "二甲双胍",
    "格列美脲",   "阿司匹林",   "甲硝唑",   "左氧氟沙星", "阿奇霉素",       "罗红霉素",
    "蒙脱石",     "葡萄糖",     "氯化钠",   "玻璃酸钠",   "妥布霉素",       "氧氟沙星",
    "红霉素",     "莫匹罗星",   "阿昔洛韦", "利巴韦林",   "银黄",           "双黄连",
    "藿香正气",   "六味地黄",   "逍遥",     "感冒灵",     "小儿氨酚黄那敏", "辛伐他汀",
    "阿托伐他汀", "瑞舒伐他汀", "缬沙坦",   "厄贝沙坦",   "美托洛尔",       "多潘立酮",
    "铝碳酸镁",   "雷贝拉唑",   "头孢呋辛", "克拉霉素",   "地塞米松",       "氢化可的松",
    "酮康唑",     "复方丹参",   "银杏叶",   "牛黄解毒",   "清开灵",         "金银花"};

struct Kind {
    // For devices and lenses the suffix is the whole goods name.
    const char *suffix; // appended to a stem, or the whole name when there is no stem
    const char *unit;
    // Each model becomes a separate product, and so a separate goods row for each of its batches.
    std::vector<const char *> models;
};

const std::vector<Kind> DrugForms = {
    {"片", "盒", {"0.25g*24片", "0.5g*12片", "10mg*30片", "5mg*28片", "0.1g*20片"}},
    {"胶囊", "盒", {"0.25g*24粒", "0.5g*12粒", "20mg*14粒", "0.15g*10粒"}},
    {"颗粒", "盒", {"10g*10袋", "5g*12袋", "3g*9袋"}},
    {"注射液", "支", {"2ml:0.1g", "5ml:0.5g", "10ml:1g", "1ml:5mg"}},
    {"滴眼液", "瓶", {"5ml:15mg", "8ml:24mg", "0.4ml*30支", "10ml"}},
    {"口服液", "盒", {"10ml*10支", "10ml*6支", "100ml"}},
    {"软膏", "支", {"10g", "15g", "20g:0.2g"}},
    {"缓释片", "盒", {"0.3g*20片", "30mg*7片", "0.5g*10片"}},
    {"肠溶片", "盒", {"20mg*14片", "25mg*100片", "0.1g*30片"}},
    {"滴丸", "瓶", {"27mg*180丸", "25mg*100丸"}}};

const std::vector<Kind> Devices = {
    {"一次性使用无菌注射器", "支", {"1ml", "2ml", "5ml", "10ml", "20ml"}},
    {"一次性使用输液器", "副", {"0.55mm", "0.7mm", "带针"}},
    {"医用外科口罩", "盒", {"10只/袋", "50只/盒", "独立包装"}},
    {"医用防护口罩", "盒", {"N95 10只", "平面型 20只"}},
    {"医用棉签", "包", {"10cm*50支", "15cm*100支"}},
    {"医用纱布块", "包", {"5cm*5cm*8层", "7.5cm*7.5cm*8层"}},
    {"电子血压计", "台", {"上臂式", "腕式"}},
    {"血糖试纸", "盒", {"50片/盒", "25片/盒"}},
    {"体温计", "支", {"电子式", "水银式"}},
    {"一次性使用检查手套", "盒", {"小号", "中号", "大号"}},
    {"隐形眼镜护理液", "瓶", {"120ml", "360ml", "500ml"}},
    {"润眼液", "瓶", {"10ml", "15ml"}}};

const std::vector<Kind> Lenses = {{"软性亲水接触镜(日抛)", "盒", {"30片"}},
                                  {"软性亲水接触镜(月抛)", "盒", {"6片"}},
                                  {"彩色隐形眼镜(月抛)", "盒", {"2片"}},
                                  {"硬性透气性接触镜", "片", {"1片"}}};

struct Party {
    // Kept as UTF-8 bytes so every document row binds them without converting again.
    QByteArray name, initials, phone, address;
};

struct Product {
    QByteArray spmc, spzjh, xhgg, dw, sccj, pzwj, jx;
    double jhdj = 0, dj = 0;
};

struct Batch {
    int product = 0;
    int day = 0; // production day, counted from the first document day
    // Batch number, expiry date and production date, as stored in the goods, line and stock rows.
    QByteArray ph, yxrq, scrq;
    qint64 goodsIid = 0; // its goods row, which its stock row links to
};

struct MoneyRecord {
    // Day index from first_; money() sorts on it before numbering.
    int day;
    int party; // index into parties
    // True for receipts (sales and free income), which money() books under one kind and the rest
    // under the other.
    bool receipt;
    // qkdh is the document the money pays, empty for free entries; sddh is an optional receipt
    // number.
    QByteArray qkdh, zy, sddh;
    double amount;
};

// Any digit may come first, so "0123" is a possible result.
QString digits(Rng &rng, int n)
{
    QString s;
    for (int i = 0; i < n; ++i)
        s += QChar('0' + rng.below(10));
    return s;
}

// With lo 2, hi 200 and a draw of 0.5, the price is 2 × 100^0.5 = 20.00.
double price(Rng &rng, double lo, double hi)
{
    // Log-uniform: cheap goods are common, dear ones rare.
    return roundToDecimals(2, lo * std::pow(hi / lo, rng.uniform()));
}

// Names from the word lists, each used once.
template <typename Make> std::vector<QString> uniqueNames(Rng &rng, int count, Make make)
{
    // The count must not exceed the distinct names make can produce, or this loop never ends.
    QSet<QString> seen;
    std::vector<QString> out;
    while (int(out.size()) < count) {
        const QString n = make(rng);
        if (!seen.contains(n)) {
            seen.insert(n);
            out.push_back(n);
        }
    }
    return out;
}

class Generator
{
public:
    Generator(sqlite3 *db) : db_(db), rng_(Seed)
    {
        // The first document day is exactly Years before today.
        first_ = BigDatabase::today().addYears(-BigDatabase::Years);
        // Documents cover day 0 to days_ − 1, so the last one is dated yesterday.
        days_ = int(first_.daysTo(BigDatabase::today())); // up to the day before today
    }

    void run()
    {
        // The order matters: products pick from makers_, batches from products_, documents from
        // batches_, and stock and money read what documents left in net_, lastPrice_ and money_.
        QElapsedTimer t;
        t.start();
        masterData();
        products();
        batches();
        std::fprintf(stderr, "  master data and batches: %.1f s\n", t.elapsed() / 1000.0);
        documents();
        std::fprintf(stderr, "  %d lines, %d headers: %.1f s\n", BigDatabase::lines(), headers_,
                     t.elapsed() / 1000.0);
        stock();
        money();
        std::fprintf(stderr, "  stock and %d money records: %.1f s\n", moneyCount_,
                     t.elapsed() / 1000.0);
    }

private:
    QDate date(int day) const { return first_.addDays(day); }
    QByteArray stored(int day) const
    {
        // Dates are stored as "yyyy-MM-dd 00:00:00" text.
        return u8(date(day).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00"));
    }
    QString yymmdd(int day) const { return date(day).toString(QStringLiteral("yyMMdd")); }

    Party party(const QString &name, Rng &rng)
    {
        const QString place = QString::fromUtf8(rng.pick(Places));
        // Phone: a 0, two or three digits, a hyphen and eight digits. Address: a place, district,
        // house number and the fixed characters around them.
        return {u8(name), u8(pinyinInitials(name)),
                u8(QStringLiteral("0") + digits(rng, 2 + rng.below(2)) + QLatin1Char('-') +
                   digits(rng, 8)),
                u8(place + QStringLiteral("市") + QString::fromUtf8(rng.pick(Districts)) +
                   QString::number(rng.between(1, 999)) + QStringLiteral("号"))};
    }

    void masterData()
    {
        const auto customers = uniqueNames(rng_, BigDatabase::Customers, [](Rng &r) {
            return QString::fromUtf8(r.pick(Places)) + QString::fromUtf8(r.pick(Districts)) +
                   QString::fromUtf8(r.pick(CustomerKinds));
        });
        const auto suppliers = uniqueNames(rng_, BigDatabase::Suppliers, [](Rng &r) {
            return QString::fromUtf8(r.pick(Places)) + QString::fromUtf8(r.pick(Brands)) +
                   QString::fromUtf8(r.pick(SupplierSuffixes));
        });
        RawStatement ins(db_, "insert into x_khmcb(khmc,khdh,khdz,pyzjh,bz) values(?,?,?,?,?)");
        const QByteArray customer = u8("客户"), supplier = u8("供应商");
        // Customers come first, so a parties_ index below Customers is a customer. documents()
        // relies on this when it offsets supplier picks by Customers.
        for (const QString &n : customers)
            parties_.push_back(party(n, rng_));
        for (const QString &n : suppliers)
            parties_.push_back(party(n, rng_));
        for (size_t i = 0; i < parties_.size(); ++i) {
            const Party &p = parties_[i];
            ins.text(1, p.name).text(2, p.phone).text(3, p.address).text(4, p.initials);
            // The bz column marks each party as a customer or a supplier.
            ins.text(5, int(i) < BigDatabase::Customers ? customer : supplier).run();
        }

        const auto makers = uniqueNames(rng_, 800, [](Rng &r) {
            return QString::fromUtf8(r.pick(Places)) + QString::fromUtf8(r.pick(Brands)) +
                   QString::fromUtf8(r.pick(MakerSuffixes));
        });
        RawStatement maker(db_, "insert into x_sccjb(sccj,pyzjh) values(?,?)");
        for (const QString &m : makers) {
            makers_.push_back(u8(m));
            maker.text(1, makers_.back()).text(2, u8(pinyinInitials(m))).run();
        }

        // Staff share one password hash: hashing is slow on purpose.
        const QByteArray hash = u8(hashPassword(QStringLiteral("staff")));
        RawStatement staff(db_, "insert into zgxxb(py,zgxm,bz,mm,jqx) values(?,?,?,?,?)");
        // The codes run from 101 upward. code is already incremented when its remainder is taken,
        // so the first entry (101) is tested as 102 and gets the first title.
        int code = 101;
        for (const char *name : Staff) {
            staff.text(1, u8(QString::number(code++))).text(2, u8(name));
            // Every staff row stores the same hash of the password "staff".
            staff.text(3, u8(code % 3 == 0 ? "经手人" : "业务员")).text(4, hash).text(5, u8("否"));
            staff.run();
        }
        for (const char *c : Conditions) {
            RawStatement q(db_, "insert into x_cytjb(cytj) values(?)");
            q.text(1, u8(c)).run();
        }
        for (const char *z : Phrases) {
            RawStatement q(db_, "insert into x_zyb(zymc) values(?)");
            q.text(1, u8(z)).run();
        }
    }

    void addProduct(const QString &name, const Kind &k, const char *model, const QString &cert,
                    double lo, double hi)
    {
        Product p;
        p.spmc = u8(name);
        p.spzjh = u8(pinyinInitials(name));
        p.xhgg = u8(model);
        p.dw = u8(k.unit);
        // Needs masterData to have filled makers_ first.
        p.sccj = rng_.pick(makers_);
        p.pzwj = u8(cert);
        p.jx = u8(QString::fromUtf8(rng_.pick(Provinces)) + QStringLiteral("20") + digits(rng_, 6));
        p.jhdj = price(rng_, lo, hi);
        // The sale price is the purchase price times a factor in [1.15, 1.60): a purchase price of
        // 10.00 gives a sale price from 11.50 up to just under 16.00.
        p.dj = roundToDecimals(2, p.jhdj * (1.15 + 0.45 * rng_.uniform()));
        products_.push_back(p);
    }

    void products()
    {
        for (const char *stem : DrugStems) {
            std::vector<int> forms(DrugForms.size());
            for (size_t i = 0; i < forms.size(); ++i)
                forms[i] = int(i);
            // The shuffle gets its own engine seeded from rng_, so the form order still follows
            // from Seed.
            std::shuffle(forms.begin(), forms.end(), std::mt19937(unsigned(rng_.below(1 << 30))));
            // Each stem gets 3 to 6 of its shuffled forms, each model 1 to 3 products with
            // separate makers and certificates.
            const int nForms = rng_.between(3, 6);
            for (int f = 0; f < nForms; ++f) {
                const Kind &k = DrugForms[size_t(forms[size_t(f)])];
                const QString name = QString::fromUtf8(stem) + QString::fromUtf8(k.suffix);
                for (const char *model : k.models) {
                    const int makers = rng_.between(1, 3);
                    for (int m = 0; m < makers; ++m)
                        addProduct(name, k, model, QStringLiteral("国药准字H") + digits(rng_, 8), 2,
                                   200);
                }
            }
        }
        // Each device model gets four products.
        for (const Kind &k : Devices)
            for (const char *model : k.models)
                for (int m = 0; m < 4; ++m)
                    addProduct(QString::fromUtf8(k.suffix), k, model,
                               QStringLiteral("国械注准20") + digits(rng_, 9), 0.5, 800);
        for (const Kind &k : Lenses) {
            // Steps 2 to 32 give 31 degrees: step 2 gives "-0.50D 30片", step 32 gives "-8.00D …".
            for (int step = 2; step <= 32; ++step) {
                // Degrees from -0.50D to -8.00D, a model of their own each.
                const QByteArray model = QStringLiteral("-%1D %2")
                                             .arg(step * 0.25, 0, 'f', 2)
                                             .arg(QString::fromUtf8(k.models[0]))
                                             .toUtf8();
                for (int m = 0; m < 2; ++m)
                    addProduct(QString::fromUtf8(k.suffix), k, model.constData(),
                               QStringLiteral("国械注进20") + digits(rng_, 9), 20, 600);
            }
        }
        // One certificate row per product.
        RawStatement cert(db_, "insert into x_pzwjb(pzwj) values(?)");
        for (const Product &p : products_)
            cert.text(1, p.pzwj).run();
    }

    void batches()
    {
        // Production days run from 300 days before the first document to the last day, in
        // batch order, so the batches a day can sell are a range of the list.
        const int from = -300, span = days_ - from;
        RawStatement goods(db_, "insert into x_spmcb(spmc,xhgg,dw,dj,pyzjh,jx,jhdj,ph,yxrq,pzwj,"
                                "sccj,scrq,sfxz,pxm) values(?,?,?,?,?,?,?,?,?,?,?,?,0,?)");
        batches_.resize(BigDatabase::batches());
        for (int b = 0; b < BigDatabase::batches(); ++b) {
            Batch &x = batches_[size_t(b)];
            // Power 1.6 gives products near the front of products_ most of the batches.
            x.product = rng_.skewed(int(products_.size()), 1.6);
            // The 64-bit product keeps b × span from overflowing int at large scales. With span
            // 1030 and 100000 batches, batch 50000 is made on day −300 + 515 = 215. The days rise
            // with b.
            x.day = from + int(qint64(b) * span / BigDatabase::batches());
            const QDate made = date(x.day);
            x.scrq = u8(made.toString(QStringLiteral("yyyy-MM-dd")));
            // The batch expires 24 or 36 months after it is made, less one day.
            x.yxrq = u8(made.addMonths(rng_.chance(0.5) ? 24 : 36)
                            .addDays(-1)
                            .toString(QStringLiteral("yyyy-MM-dd")));
            // The batch number is the production date as yyMMdd plus b modulo 100 in two digits,
            // so batch 12345 ends in "45".
            x.ph = u8(made.toString(QStringLiteral("yyMMdd")) +
                      QStringLiteral("%1").arg(b % 100, 2, 10, QLatin1Char('0')));
            const Product &p = products_[size_t(x.product)];
            goods.text(1, p.spmc).text(2, p.xhgg).text(3, p.dw).real(4, p.dj).text(5, p.spzjh);
            goods.text(6, p.jx).real(7, p.jhdj).text(8, x.ph).text(9, x.yxrq).text(10, p.pzwj);
            const QByteArray key =
                goodsSortKey(QString::fromUtf8(p.spmc), QString::fromUtf8(p.xhgg)).toLatin1();
            goods.text(11, p.sccj).text(12, x.scrq).text(13, key).run();
            // Kept so the batch's stock row can point at its goods row through spiid.
            x.goodsIid = sqlite3_last_insert_rowid(db_);
        }
        // Net quantity per batch, which documents() adjusts and stock() writes out.
        net_.assign(size_t(BigDatabase::batches()), 0.0);
    }

    // A batch made before day: sales take any of the last few months' batches, purchases
    // the newest ones.
    int batchFor(int day, bool sales)
    {
        // sellable_ only moves forward, so calls must come in non-decreasing day order, as
        // documents() makes them. It counts the batches made at least 3 days before day.
        while (sellable_ < BigDatabase::batches() && batches_[size_t(sellable_)].day <= day - 3)
            ++sellable_;
        // Sales draw from the 4000 newest sellable batches, purchases from the 300 newest. If
        // nothing is sellable yet, the result is batch 0.
        const int window = sales ? 4000 : 300;
        const int lo = std::max(0, sellable_ - window);
        return lo + rng_.below(std::max(1, sellable_ - lo));
    }

    void documents()
    {
        RawStatement line(db_,
                          "insert into x_djmxb(djh,khmc,khzjh,khdh,khdz,drq,jsr,spmc,spzjh,xhgg,"
                          "dw,dj,sl,je,ylk,ywy,sccj,jx,ph,zl,yxrq,djlx,jhdj,scrq,sgdh,zdjh) "
                          "values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        RawStatement header(
            db_, "insert into x_djhzb(djh,khmc,khzjh,khdh,khdz,drq,jsr,zsl,zje,ylk,"
                 "ywy,djlx,bz,yfkje,wfkje,sgdh) values(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
        const QByteArray outbound = u8("出库单"), inbound = u8("入库单");
        std::vector<QByteArray> staff, conditions, remarks;
        for (const char *s : Staff)
            staff.push_back(u8(s));
        for (const char *c : Conditions)
            conditions.push_back(u8(c));
        for (const char *r : Remarks)
            remarks.push_back(u8(r));

        const qint64 total = BigDatabase::lines();
        qint64 written = 0;
        for (int day = 0; day < days_; ++day) {
            const QByteArray drq = stored(day);
            const QString ymd = yymmdd(day);
            int xs = 0, rk = 0;
            // Cumulative targets spread lines() evenly over the days. One day's last document may
            // overshoot its target, and the next day's target absorbs it.
            const qint64 target = (day + 1) * total / days_;
            while (written < target) {
                // 80% of documents are sales. Customers are drawn with power 2.0 and suppliers
                // with 1.5, so the first few parties do most of the trade.
                const bool sales = rng_.chance(0.8);
                const int partyIndex =
                    sales ? rng_.skewed(BigDatabase::Customers, 2.0)
                          : BigDatabase::Customers + rng_.skewed(BigDatabase::Suppliers, 1.5);
                const Party &p = parties_[size_t(partyIndex)];
                // The number is "XS" or "RK", the day as yymmdd and a six-digit serial. Each type
                // has its own serial, which restarts each day: the third sale on a day ends in
                // 000003.
                const QByteArray djh =
                    u8((sales ? QStringLiteral("XS") : QStringLiteral("RK")) + ymd +
                       QStringLiteral("%1").arg(sales ? ++xs : ++rk, 6, 10, QLatin1Char('0')));
                const QByteArray &jsr = rng_.pick(staff), &ywy = rng_.pick(staff),
                                 &ylk = rng_.pick(conditions);
                const bool printed = rng_.chance(0.6);
                // 1 to 15 lines, trimmed so the grand total never passes lines().
                const int n = int(std::min<qint64>(rng_.between(1, 15), total - written));
                double zsl = 0, zje = 0;
                for (int i = 0; i < n; ++i) {
                    const int b = batchFor(day, sales);
                    const Batch &x = batches_[size_t(b)];
                    const Product &g = products_[size_t(x.product)];
                    // A sale line takes 1 to 30 units; a purchase line takes 20 to 400 in steps of
                    // 20.
                    const double sl = sales ? rng_.between(1, 30) : 20.0 * rng_.between(1, 20);
                    const double dj = sales ? g.dj : g.jhdj;
                    const double je = roundToDecimals(2, dj * sl);
                    // Sales lower the batch's net stock and purchases raise it.
                    net_[size_t(b)] += sales ? -sl : sl;
                    zsl += sl;
                    zje += je;
                    // The key packs party and batch as partyIndex × batches + b. A later sale to
                    // the same pair overwrites the earlier price, so the last one stays.
                    if (sales && day >= days_ - 180)
                        lastPrice_.insert(quint64(partyIndex) * BigDatabase::batches() + quint64(b),
                                          dj);
                    const QByteArray zdjh =
                        printed ? djh + '_' + QByteArray::number(i / 10 + 1) : QByteArray();
                    line.text(1, djh).text(2, p.name).text(3, p.initials).text(4, p.phone);
                    line.text(5, p.address).text(6, drq).text(7, jsr).text(8, g.spmc);
                    line.text(9, g.spzjh).text(10, g.xhgg).text(11, g.dw).real(12, dj);
                    line.real(13, sl).real(14, je).text(15, ylk).text(16, ywy).text(17, g.sccj);
                    line.text(18, g.jx).text(19, x.ph).text(20, g.pzwj).text(21, x.yxrq);
                    // Sale lines also carry the purchase price. Purchase lines store 0 there.
                    line.text(22, sales ? outbound : inbound).real(23, sales ? g.jhdj : 0.0);
                    line.text(24, x.scrq).text(25, djh).text(26, zdjh).run();
                }
                written += n;
                zje = roundToDecimals(2, zje);
                const double paid = payments(day, partyIndex, sales, djh, zje);
                header.text(1, djh).text(2, p.name).text(3, p.initials).text(4, p.phone);
                header.text(5, p.address).text(6, drq).text(7, jsr).real(8, zsl).real(9, zje);
                header.text(10, ylk).text(11, ywy).text(12, sales ? outbound : inbound);
                // The amount owed is the document total less what payments() booked.
                header.text(13, rng_.pick(remarks)).real(14, paid).real(15, zje - paid);
                header.text(16, djh).run();
                ++headers_;
            }
            // Free income and expense entries, not booked against a document.
            if (rng_.chance(0.4)) {
                const bool receipt = rng_.chance(0.6);
                const int party =
                    receipt ? rng_.skewed(BigDatabase::Customers, 2.0)
                            : BigDatabase::Customers + rng_.skewed(BigDatabase::Suppliers, 1.5);
                money_.push_back({day, party, receipt, QByteArray(), u8(rng_.pick(Phrases)),
                                  QByteArray(), price(rng_, 100, 50000)});
            }
        }
    }

    // The money booked against a new document: mostly paid in full within two months, some in
    // two parts, some still owed. Returns the amount paid.
    double payments(int day, int party, bool sales, const QByteArray &djh, double zje)
    {
        // 20% of documents get no money at all.
        if (!rng_.chance(0.8))
            return 0;
        // 15% of paid documents are paid in two parts, the second at least 30 days after the first
        // window opens.
        const int parts = rng_.chance(0.15) ? 2 : 1;
        double paid = 0;
        for (int i = 0; i < parts; ++i) {
            const int when = day + rng_.below(60) + 30 * i;
            // A payment that would fall on or after today is dropped, so the document keeps that
            // part owed.
            if (when >= days_)
                break;
            const double amount =
                parts == 1 ? zje : roundToDecimals(2, i == 0 ? zje / 2 : zje - zje / 2);
            const QByteArray sddh =
                rng_.chance(0.3) ? u8(QStringLiteral("SJ") + digits(rng_, 6)) : QByteArray();
            // The receipt flag follows the document type: sales bring receipts, purchases
            // payments.
            money_.push_back({when, party, sales, djh, u8(rng_.pick(Phrases)), sddh, amount});
            paid += amount;
        }
        return roundToDecimals(2, paid);
    }

    void stock()
    {
        RawStatement ins(db_, "insert into x_jxcb(spmc,xhgg,dw,jx,sl,je,ph,yxrq,pzwj,sccj,scrq,"
                              "pyzjh,spiid) values(?,?,?,?,?,?,?,?,?,?,?,?,?)");
        for (int b = 0; b < BigDatabase::batches(); ++b) {
            const Batch &x = batches_[size_t(b)];
            const Product &p = products_[size_t(x.product)];
            // The net of all lines for the batch. It is negative when sales outweighed purchases.
            const double sl = net_[size_t(b)];
            ins.text(1, p.spmc).text(2, p.xhgg).text(3, p.dw).text(4, p.jx).real(5, sl);
            // The stock value is valued at the purchase price.
            ins.real(6, roundToDecimals(2, sl * p.jhdj)).text(7, x.ph).text(8, x.yxrq);
            ins.text(9, p.pzwj).text(10, p.sccj).text(11, x.scrq).text(12, p.spzjh);
            ins.integer(13, x.goodsIid).run();
        }
        RawStatement price(db_, "insert into x_jyb(spmc,xhgg,sccj,ph,pzwj,yxrq,scrq,dj,khmc) "
                                "values(?,?,?,?,?,?,?,?,?)");
        for (auto it = lastPrice_.constBegin(); it != lastPrice_.constEnd(); ++it) {
            // Unpacks the key from documents(): with 100000 batches, key 300042 is party 3, batch
            // 42.
            const Batch &x = batches_[size_t(it.key() % BigDatabase::batches())];
            const Product &p = products_[size_t(x.product)];
            const Party &c = parties_[size_t(it.key() / BigDatabase::batches())];
            price.text(1, p.spmc).text(2, p.xhgg).text(3, p.sccj).text(4, x.ph).text(5, p.pzwj);
            price.text(6, x.yxrq).text(7, x.scrq).real(8, it.value()).text(9, c.name).run();
        }
    }

    void money()
    {
        // The stable sort keeps each day's records in generation order, so the serials follow that
        // order.
        std::stable_sort(money_.begin(), money_.end(),
                         [](const MoneyRecord &a, const MoneyRecord &b) { return a.day < b.day; });
        RawStatement ins(db_, "insert into x_hkb(zddh,sddh,qkdh,zy,hkje,djrq,czy,lxdh,khmc,bz) "
                              "values(?,?,?,?,?,?,?,?,?,?)");
        const QByteArray receivable = u8("应收款"), payable = u8("应付款"), op = u8("005");
        // day starts at −1, so the first record always opens a new day.
        int day = -1, serial = 0;
        QByteArray djrq;
        QString ymd;
        for (const MoneyRecord &m : money_) {
            if (m.day != day) {
                day = m.day;
                serial = 0;
                djrq = stored(day);
                ymd = yymmdd(day);
            }
            // The number is "HK", the day as yymmdd, "001" and a five-digit serial that restarts
            // each day.
            const QByteArray zddh = u8(QStringLiteral("HK") + ymd + QStringLiteral("001") +
                                       QStringLiteral("%1").arg(++serial, 5, 10, QLatin1Char('0')));
            const Party &p = parties_[size_t(m.party)];
            ins.text(1, zddh).text(2, m.sddh).text(3, m.qkdh).text(4, m.zy).real(5, m.amount);
            // Every record has czy "005".
            ins.text(6, djrq).text(7, op).text(8, p.phone).text(9, p.name);
            ins.text(10, m.receipt ? receivable : payable).run();
        }
        moneyCount_ = int(money_.size());
    }

    sqlite3 *db_;
    Rng rng_;
    QDate first_;
    int days_ = 0;
    std::vector<Party> parties_;
    std::vector<QByteArray> makers_;
    std::vector<Product> products_;
    std::vector<Batch> batches_;
    std::vector<double> net_;
    QHash<quint64, double> lastPrice_;
    std::vector<MoneyRecord> money_;
    int sellable_ = 0;
    int headers_ = 0;
    int moneyCount_ = 0;
};

} // namespace

namespace BigDatabase
{

namespace
{
// Read by batches() and lines(), and by cached() for the file name, so it must be set before
// either is used.
double Scale = 1;
}

void setScale(double scale)
{
    Scale = scale;
}

double scale()
{
    return Scale;
}

int batches()
{
    // Rounded to the nearest whole number: scale 0.1 gives 10000 batches.
    return int(std::lround(100000 * Scale));
}

int lines()
{
    // Ten lines for each batch at any scale: scale 0.1 gives 100000 lines.
    return int(std::lround(1000000 * Scale));
}

void make(const QString &path, const QString &schemaPath)
{
    QFile schema(schemaPath);
    if (!schema.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + schemaPath.toStdString());
    // The file is created from the schema text with the benchmark password before this connection
    // opens it. The open flags do not create files.
    createDatabaseFile(path, QString::fromUtf8(schema.readAll()), password());

    sqlite3 *db = nullptr;
    // A failed open can still hand back a handle, which is closed before throwing.
    if (sqlite3_open_v2(QFile::encodeName(path).constData(), &db, SQLITE_OPEN_READWRITE, nullptr) !=
        SQLITE_OK) {
        sqlite3_close(db);
        throw std::runtime_error("cannot open " + path.toStdString());
    }
    try {
        // Registers the program's SQL functions on this connection before any statement runs.
        Database::registerFunctions(db);
        // No journal, no syncing and a cache of about 400 MB (a negative size is in KiB), which
        // suits a one-off bulk build.
        rawExec(db, "PRAGMA journal_mode=OFF; PRAGMA synchronous=OFF; PRAGMA cache_size=-400000;");
        // The indexes are dropped for the bulk insert and made again from their own text.
        std::vector<QByteArray> indexes;
        {
            // Indexes with no SQL text are SQLite's automatic ones, which cannot be dropped, so
            // only declared indexes are taken.
            RawStatement q(db, "select name, sql from sqlite_master where type='index' and sql "
                               "is not null");
            std::vector<QByteArray> names;
            while (q.step()) {
                names.push_back(q.text(0));
                indexes.push_back(q.text(1));
            }
            // Names are collected first and dropped only after the query is done.
            for (const QByteArray &n : names)
                rawExec(db, ("DROP INDEX " + n).constData());
        }
        // One transaction holds every insert of the run.
        rawExec(db, "BEGIN");
        Generator(db).run();
        rawExec(db, "COMMIT");
        QElapsedTimer t;
        t.start();
        // Rebuilt from the stored CREATE INDEX text, after the data is in.
        for (const QByteArray &sql : indexes)
            rawExec(db, sql.constData());
        std::fprintf(stderr, "  indexes: %.1f s\n", t.elapsed() / 1000.0);
    } catch (...) {
        sqlite3_close(db);
        throw;
    }
    sqlite3_close(db);
}

QString cached(const QString &cacheDir, const QString &schemaPath)
{
    // The standard size keeps its old name, so a cached file is not made again.
    const QString size = Scale == 1 ? QString() : QStringLiteral("-x%1").arg(Scale);
    const QString path = QDir(cacheDir).filePath(
        QStringLiteral("bench-large-v%1%2.mdb").arg(GeneratorVersion).arg(size));
    const QFileInfo db(path), schema(schemaPath);
    // The file is reused when it is at least as new as the schema. A newer schema forces a
    // rebuild.
    if (db.exists() && db.lastModified() >= schema.lastModified())
        return path;
    std::fprintf(stderr, "Building the large benchmark database %s ...\n", qPrintable(path));
    // The build writes to ".part" and is renamed only once complete, so an interrupted build never
    // appears under the final name. A leftover part is removed first.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    make(part, schemaPath);
    // The old file is removed first, because QFile::rename does not overwrite an existing file.
    QFile::remove(path);
    if (!QFile::rename(part, path))
        throw std::runtime_error("cannot rename " + part.toStdString());
    return path;
}

} // namespace BigDatabase
