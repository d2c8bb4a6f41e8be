#pragma once
// The assistant's design page with its preview and page strip, in a window of
// its own, a template chosen by its name as the user does.
#include "app/CCDAssistantDesignConroller.h"
#include "app/CCDPagesRadioMode.h"

#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTest>
#include <QWidget>

struct AssistantPreviewPage
{
    QWidget window;
    QComboBox* popUp = new QComboBox(&window);
    QListWidget* table = new QListWidget(&window);
    QLabel* preview = new QLabel(&window);
    CCDPagesRadioMode* strip = new CCDPagesRadioMode(&window);
    CCDAssistantDesignConroller page{popUp, table, &window, preview, strip};

    AssistantPreviewPage() { preview->resize(200, 200); }
    void choose(const QString& name)
    {
        const QList<QListWidgetItem*> found = table->findItems(name, Qt::MatchExactly);
        QVERIFY(!found.isEmpty());
        table->setCurrentItem(found.front());
    }
    bool showsPreview() const { return !preview->pixmap().isNull(); }
};
