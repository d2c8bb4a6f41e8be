#pragma once
// The strip under the page that shows the web page a selected internet
// picture came from, as a link. It follows the selection of its canvas only:
// the first selected component with a web address is shown; a selection
// without one leaves the last address showing. The document window puts it
// into the canvas's scroll area with tag 113 and takes it out again; while
// out it still follows the selection.
#include <QPointer>
#include <QUrl>
#include <QWidget>

#include <functional>
#include <vector>

class CFTComponent;
class CLinkTextView;

class CInternetView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kTag = 113;
    // The canvas's selected components, in selection order.
    using SelectionSource = std::function<std::vector<CFTComponent*>()>;

    explicit CInternetView(QWidget* parent = nullptr);
    ~CInternetView() override;

    // The canvas whose "Change Selection Notification" the view follows.
    void setDocView(QObject* canvas, SelectionSource selection);
    QObject* docView() const { return m_docView; }
    CLinkTextView* urlField() const { return m_URLField; }
    QUrl url() const { return m_strURL; }

    void setTag(int tag) { m_tag = tag; }
    int tag() const { return m_tag; }

    void updateInternet();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int m_tag = kTag;
    QPointer<QObject> m_docView;
    SelectionSource m_selection;
    CLinkTextView* m_URLField = nullptr;
    QUrl m_strURL;
};
