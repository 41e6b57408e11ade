#include <gtest/gtest.h>

#include <QtCore/QFile>
#include <QtCore/QString>
#include <QtGui/QImage>
#include <cstring>
#include <map>
#include <ostream>
#include <set>
#include <string>

#include "resources/ids.h"
#include "resources/resource_types.h"

namespace dovrek::res {
namespace {

QString Path(std::string_view path) {
    return QString::fromUtf8(path.data(), static_cast<qsizetype>(path.size()));
}

// Distinct colours and the most common one.
struct ColourCount {
    std::size_t distinct;
    QRgb commonest;
};

ColourCount CountColours(const QImage& image) {
    std::map<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x)
            ++counts[image.pixel(x, y)];
    }
    auto best = counts.begin();
    for (auto it = counts.begin(); it != counts.end(); ++it) {
        if (it->second > best->second)
            best = it;
    }
    return {counts.size(), best->first};
}

struct Picture {
    const char* name;
    std::string_view path;
    int width, height;
};

void PrintTo(const Picture& p, std::ostream* os) {
    *os << p.name;
}

class Pictures : public testing::TestWithParam<Picture> {};

TEST_P(Pictures, LoadAtTheirSizeInSixteenColours) {
    const Picture& p = GetParam();
    ASSERT_FALSE(p.path.empty());
    QImage image(Path(p.path));
    ASSERT_FALSE(image.isNull()) << p.path;
    EXPECT_EQ(image.width(), p.width);
    EXPECT_EQ(image.height(), p.height);
    EXPECT_LE(CountColours(image).distinct, 16u);
}

INSTANTIATE_TEST_SUITE_P(Resources, Pictures,
                         testing::Values(Picture{"icon2", IconPath(IDR_MAINFRAME), 32, 32},
                                         Picture{"icon105", IconPath(IDR_BACKTYPE), 32, 32},
                                         Picture{"toolbar", BitmapPath(IDR_MAINFRAME), 5 * 16, 15},
                                         Picture{"logo", BitmapPath(IDB_LOGO), 298, 79}),
                         [](const testing::TestParamInfo<Picture>& info) {
                             return std::string(info.param.name);
                         });

TEST(Pictures, BitmapsAreUncompressedFourBitFiles) {
    for (int id : {IDR_MAINFRAME, IDB_LOGO}) {
        QFile file(Path(BitmapPath(id)));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << id;
        const QByteArray data = file.readAll();
        ASSERT_GE(data.size(), 54);
        EXPECT_EQ(data.left(2), QByteArray("BM"));
        std::uint16_t bits = 0;
        std::uint32_t compression = 1;
        std::memcpy(&bits, data.constData() + 28, sizeof bits);
        std::memcpy(&compression, data.constData() + 30, sizeof compression);
        EXPECT_EQ(bits, 4) << id;
        EXPECT_EQ(compression, 0u) << id;
    }
}

TEST(Pictures, ToolbarSitsOnLightGreyAndIconsAreTransparentAround) {
    EXPECT_EQ(CountColours(QImage(Path(BitmapPath(IDR_MAINFRAME)))).commonest, qRgb(192, 192, 192));
    for (int id : {IDR_MAINFRAME, IDR_BACKTYPE}) {
        const QImage icon(Path(IconPath(id)));
        EXPECT_EQ(qAlpha(icon.pixel(0, 0)), 0) << id;
        EXPECT_EQ(qAlpha(icon.pixel(16, 25)), 255) << id;
    }
    EXPECT_TRUE(IconPath(IDB_LOGO).empty());
    EXPECT_TRUE(BitmapPath(IDR_BACKTYPE).empty());
}

// The drawings for screens scaled by two and three: "name@2x.ext" beside "name.ext", the same
// kind of file at that many times the size, in the colours of the 1x picture.
TEST(Pictures, DrawnAgainAtTwoAndThreeTimesTheSize) {
    for (const std::string_view path :
         {IconPath(IDR_MAINFRAME), BitmapPath(IDR_MAINFRAME), BitmapPath(IDB_LOGO)}) {
        const QString one = Path(path);
        const QImage base(one);
        ASSERT_FALSE(base.isNull()) << path;
        for (int scale : {2, 3}) {
            const qsizetype dot = one.lastIndexOf('.');
            const QString scaled = one.left(dot) + QString("@%1x").arg(scale) + one.mid(dot);
            const QImage image(scaled);
            ASSERT_FALSE(image.isNull()) << scaled.toStdString();
            EXPECT_EQ(image.size(), base.size() * scale) << scaled.toStdString();
            EXPECT_EQ(image.format(), base.format()) << scaled.toStdString();
            std::set<QRgb> colours;
            for (QRgb c : base.colorTable())
                colours.insert(c);
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x)
                    ASSERT_TRUE(colours.count(image.pixel(x, y))) << scaled.toStdString();
            }
            EXPECT_EQ(CountColours(image).commonest, CountColours(base).commonest);
        }
    }
}

}  // namespace
}  // namespace dovrek::res
