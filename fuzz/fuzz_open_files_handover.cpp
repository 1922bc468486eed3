// A later start's hand-over as the running program receives it: any bytes
// from any process of the user, sent to its socket in pieces of any size,
// the connection then closed. A complete message must reach the handler
// once with its paths; anything else reaches it never, and no connection
// is kept.
// seeds: fuzz/corpus/open_files

#include "FuzzSupport.h"

#include "Platform/Dispatch/RunLoop.h"
#include "Platform/Workspace/OpenFilesService.h"

#include <QCoreApplication>
#include <QLocalSocket>
#include <QtEndian>

#include <algorithm>
#include <optional>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = FuzzSupport::prepare();
    (void)ready;
    using Platform::OpenFilesService;
    static int calls = 0;
    static QStringList received;
    static OpenFilesService* const running = [] {
        auto* service = new OpenFilesService(QStringLiteral("fuzz-open-files-handover"));
        FUZZ_CHECK(service->listen([](const QStringList& paths) {
            ++calls;
            received = paths;
        }));
        return service;
    }();
    (void)running;
    if (size < 1)
        return 0;
    // The first byte is the size of the pieces (0: all at once).
    const int piece = data[0];
    const QByteArray bytes = FuzzSupport::bytes(data + 1, size - 1);
    std::optional<QStringList> expected;
    if (bytes.size() >= qsizetype(sizeof(qint64))) {
        const qint64 length = qFromBigEndian<qint64>(bytes.constData());
        if (length >= 0 && length <= OpenFilesService::kMaximumMessageSize
            && bytes.size() - qsizetype(sizeof(qint64)) >= length)
            expected = OpenFilesService::pathsFromMessage(bytes.mid(sizeof(qint64), length));
    }
    calls = 0;
    QLocalSocket socket;
    socket.connectToServer(QStringLiteral("fuzz-open-files-handover"));
    FUZZ_CHECK(socket.waitForConnected(2000));
    for (qsizetype at = 0; at < bytes.size() && socket.state() == QLocalSocket::ConnectedState;) {
        const qsizetype length = piece == 0 ? bytes.size() : std::min<qsizetype>(piece, bytes.size() - at);
        socket.write(bytes.constData() + at, length);
        socket.flush();
        at += length;
        QCoreApplication::processEvents();
    }
    if (expected)
        FUZZ_CHECK(Platform::RunLoop::runUntil([] { return calls > 0; }, 5));
    socket.abort();
    // The running program sees the connection end and lets it go.
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    FUZZ_CHECK(calls == (expected ? 1 : 0));
    if (expected)
        FUZZ_CHECK(received == *expected);
    return 0;
}
