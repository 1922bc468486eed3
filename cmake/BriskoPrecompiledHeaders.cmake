# Precompiled headers: the standard and Qt headers that nearly every source
# file includes are parsed once per target instead of once per file, which
# was most of a first build's time. They change what the compiler reads
# first, never what it makes of the sources, and each source still includes
# what it uses (a header taken out of these lists breaks nothing).
#
# ccache keeps working with them once it may trust a header compiled into the
# precompiled one (see the launcher in the top CMakeLists.txt).

# Off, every source parses its headers itself (to compare build times, or to
# see that a source includes what it uses).
option(BRISKO_PRECOMPILED_HEADERS "Precompile the common standard and Qt headers" ON)

set(BRISKO_PCH_CORE
  <algorithm> <atomic> <chrono> <cstdint> <functional> <map> <memory> <mutex> <optional> <set> <string>
  <utility> <vector>
  <QByteArray> <QDateTime> <QDir> <QFile> <QFileInfo> <QHash> <QList> <QObject> <QSet> <QString>
  <QStringList> <QUrl> <QVariant> <QVariantMap>)
set(BRISKO_PCH_WIDGETS ${BRISKO_PCH_CORE}
  <QApplication> <QLabel> <QPainter> <QPointer> <QPushButton> <QWidget>)

# brisko_precompile(TARGET core|widgets [tests]): the target's sources read
# the core or the widget headers first, and GoogleTest's with "tests".
function(brisko_precompile target kind)
  if(NOT BRISKO_PRECOMPILED_HEADERS)
    return()
  endif()
  if(kind STREQUAL "widgets")
    set(headers ${BRISKO_PCH_WIDGETS})
  else()
    set(headers ${BRISKO_PCH_CORE})
  endif()
  if("tests" IN_LIST ARGN)
    list(APPEND headers <gtest/gtest.h>)
    if(kind STREQUAL "widgets")
      list(APPEND headers <QTest>)
    endif()
  endif()
  target_precompile_headers(${target} PRIVATE ${headers})
endfunction()

# brisko_precompile_like(TARGET DONOR): the target uses the donor's
# precompiled headers, compiled once for both; only for targets whose
# compiler flags, definitions and include folders are the donor's.
function(brisko_precompile_like target donor)
  if(NOT BRISKO_PRECOMPILED_HEADERS)
    return()
  endif()
  target_precompile_headers(${target} REUSE_FROM ${donor})
endfunction()
