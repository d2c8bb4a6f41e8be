#pragma once
// The sheet that edits a circle text (CircleTextEditor.ui): a painted text
// view around a TextEditor (fields and runs stay as they are), OK and Cancel.
// Every change reaches the canvas at once through the change hook (one
// undoable change there). OK keeps the text, Cancel puts the opening text
// back; both end the circle text's edit. The inspector's alignment and spacing
// notifications, posted with the canvas's window, reach the open sheet.
//
// One sheet per circle text, made on first use.

#include "platform/text/TextEditingHost.h"
#include "platform/text/TextEditorDelegate.h"

#include <QDialog>

#include <functional>
#include <memory>

class CCLayoutManager;
class CFTACircleText;
namespace sw {
class AttributedString;
class TextContainer;
class TextStorage;
} // namespace sw
namespace Ui {
class CircleTextEditor;
}

class CDDCircleTextEditor : public QDialog, public sw::TextEditingHost, public sw::TextEditorDelegate
{
    Q_OBJECT
public:
    // The return codes of the sheet.
    static constexpr int kReturnOk = 2;
    static constexpr int kReturnCancel = 0;

    explicit CDDCircleTextEditor(QWidget* parent = nullptr);
    ~CDDCircleTextEditor() override;

    // Hooks the canvas and the dialog runner fill in: the undoable change of a
    // circle text's characters by the host that edits it, and the window-modal
    // run of the sheet over that host's window (none: the sheet is shown without
    // waiting).
    using ChangeHook = std::function<void(sw::TextEditingHost* host, CFTACircleText& text,
                                          const sw::AttributedString& contents)>;
    using RunHook = std::function<void(QDialog& sheet, sw::TextEditingHost* host)>;
    static void setChangeHook(ChangeHook hook);
    static void setRunHook(RunHook hook);
    // Makes the circle texts open this sheet.
    static void install();

    // Opens the sheet on the text for host (the canvas): the inspector's six
    // notifications are heard when posted with host as their object.
    void runSheet(CFTACircleText& text, sw::TextEditingHost* host);
    sw::TextEditor& textView() const { return *m_editor; }
    CFTACircleText* component() const { return m_component; }

    void btnOk();
    void btnCancel();

    // sw::TextEditingHost
    void addTextEditor(sw::TextEditor*) override {}
    void removeTextEditor(sw::TextEditor*) override {}
    void makeFirstResponder(sw::TextEditor*) override {}
    sw::TextEditor* firstResponder() const override { return m_editor.get(); }
    sw::UndoManager* undoManager() const override { return nullptr; }
    void textEditorNeedsDisplay(sw::TextEditor*) override;
    void textEditorRefused(const sw::TextEditor* editor, const QString& message) override;
    sw::TextEditorDelegate* textEditorDelegate() override { return this; }
    // sw::TextEditorDelegate
    void textDidChange(sw::TextEditor& editor) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void observe(sw::TextEditingHost* host);
    void alignAll(int alignment);
    void reloadFromComponent();
    void finish(int code);
    void setContents(const sw::AttributedString& contents);
    // The circle text takes contents through the change hook (directly without one).
    void writeBack(const sw::AttributedString& contents);

    std::unique_ptr<Ui::CircleTextEditor> m_ui;
    std::shared_ptr<sw::TextStorage> m_storage;
    std::unique_ptr<CCLayoutManager> m_layout;
    std::unique_ptr<sw::TextContainer> m_container;
    std::unique_ptr<sw::TextEditor> m_editor;
    std::unique_ptr<sw::AttributedString> m_opening;
    CFTACircleText* m_component = nullptr;
    sw::TextEditingHost* m_host = nullptr;
    bool m_loading = false;
};
