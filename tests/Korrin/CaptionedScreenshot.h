#pragma once
// A window saved as PNG in the working folder for a person to look at, under a strip with its
// caption: Xvfb has no window manager to draw one.
#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <cstdio>

inline void SaveCaptionedScreenshot(QWidget* window, const char* name)
{
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
    const QImage shot = window->grab().toImage();
    ASSERT_FALSE(shot.isNull());
    QImage framed(shot.width(), shot.height() + 22, QImage::Format_RGB32);
    framed.fill(QColor(0x3c, 0x3c, 0x3c));
    {
        QPainter painter(&framed);
        painter.setPen(Qt::white);
        painter.drawText(QRect(6, 0, shot.width() - 12, 22), Qt::AlignVCenter | Qt::AlignLeft, window->windowTitle());
        painter.drawImage(0, 22, shot);
    }
    const QString path = QDir::current().absoluteFilePath(QLatin1StringView(name));
    ASSERT_TRUE(framed.save(path));
    std::printf("screenshot: %s\n", qPrintable(path));
}
