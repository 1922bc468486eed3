#pragma once

#include "Platform/UI/Widgets/PreviewPanel.h"

#include <QString>
#include <QUrl>

// One file the preview panel shows, made from its path.
class FileQLItem : public Platform::PreviewItem {
public:
    static std::shared_ptr<FileQLItem> initWithFilePath(const QString& path);

    QUrl previewItemURL() const override { return m_fileURL; }
    // The name the file manager shows (an application without ".app").
    QString previewItemTitle() const override;
    const QString& filePath() const { return m_filePath; }

private:
    explicit FileQLItem(const QString& path);

    QUrl m_fileURL;
    QString m_filePath;
};
