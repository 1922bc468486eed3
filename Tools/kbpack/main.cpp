// kbpack <input> <output>: packs a plain file (the knowledge-base XML) into
// the protected form the program reads, and checks that it reads back.
#include "Model/KnowledgeBase/DataDecompressor.h"
#include "Model/KnowledgeBase/ProtectedDataPacker.h"

#include <QCoreApplication>
#include <QFile>
#include <QSaveFile>

#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        std::fprintf(stderr, "usage: kbpack <input.xml> <output.cer>\n");
        return 64;
    }
    QFile input(args.at(1));
    if (!input.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "kbpack: cannot read %s\n", qUtf8Printable(args.at(1)));
        return 66;
    }
    const QByteArray plain = input.readAll();
    if (plain.isEmpty()) {
        std::fprintf(stderr, "kbpack: %s is empty\n", qUtf8Printable(args.at(1)));
        return 65;
    }
    const std::optional<QByteArray> packed = ProtectedDataPacker::protectData(plain);
    // A file the program could not read back must never be shipped.
    if (!packed || DataDecompressor::decompressData(*packed) != plain) {
        std::fprintf(stderr, "kbpack: packing %s failed\n", qUtf8Printable(args.at(1)));
        return 70;
    }
    QSaveFile output(args.at(2));
    if (!output.open(QIODevice::WriteOnly) || output.write(*packed) != packed->size() || !output.commit()) {
        std::fprintf(stderr, "kbpack: cannot write %s\n", qUtf8Printable(args.at(2)));
        return 73;
    }
    return 0;
}
