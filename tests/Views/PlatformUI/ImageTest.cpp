#include "Platform/UI/Image.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace ImageTestFile {

// Images compare by their source, and a view set to a named image is
// checked against the name's image: each name has one image, whichever of
// the threads asking for it at once read it first, the thread reading
// names ahead among them.
TEST(ImageTest, EachNameHasOneImageWhicheverThreadReadsItFirst)
{
    const QStringList names { QStringLiteral("checkbox0"), QStringLiteral("checkbox1"), QStringLiteral("btn_red"),
        QStringLiteral("btn_yellow"), QStringLiteral("btn_green"), QStringLiteral("Icon_App"),
        QStringLiteral("Icon_Extensions"), QStringLiteral("Icon_Remains") };
    constexpr int Readers = 3;
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE(round);
        Platform::Image::clearNamedCache();
        Platform::Image::readNamedAhead(names);
        std::vector<std::vector<Platform::Image>> seen(Readers + 1, std::vector<Platform::Image>(names.size()));
        std::vector<std::thread> readers;
        for (int reader = 0; reader < Readers; ++reader) {
            readers.emplace_back([&names, &seen, reader] {
                for (qsizetype index = 0; index < names.size(); ++index)
                    seen[size_t(reader)][size_t(index)] = Platform::Image::named(names[index]);
            });
        }
        for (qsizetype index = names.size() - 1; index >= 0; --index)
            seen[Readers][size_t(index)] = Platform::Image::named(names[index]);
        for (std::thread& reader : readers)
            reader.join();
        for (qsizetype index = 0; index < names.size(); ++index) {
            const Platform::Image kept = Platform::Image::named(names[index]);
            ASSERT_FALSE(kept.isNull()) << names[index].toStdString();
            for (const auto& images : seen)
                EXPECT_EQ(images[size_t(index)], kept) << names[index].toStdString();
        }
    }
    Platform::Image::clearNamedCache();
}

} // namespace ImageTestFile
