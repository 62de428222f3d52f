#pragma once
// WebBrowser: what the grid's print preview needs of the web browser control, as a QObject over a QTextDocument:
// Navigate loads "about:blank" or a local HTML file into the document (no scripts run), ExecWB(7, 0) asks the
// operator seam for a print preview of it. It draws nothing on the form.
#include <QObject>
#include <QTextDocument>
#include <QUrl>

namespace vb {

class WebBrowser : public QObject {
    Q_OBJECT
public:
    enum OLECMDID { OLECMDID_PRINTPREVIEW = 7 };

    WebBrowser(QObject* parent, const QString& name);

    // "about:blank", a file path or a file: address; error 53 when the file cannot be read, 5 for other schemes.
    void Navigate(const QString& url);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible) { visible_ = visible; }
    // Only the print preview (7) is known; any other command raises error 5.
    void ExecWB(int command, int options = 0);

    // What the preview shows (the tests read it).
    const QTextDocument& Document() const { return document_; }

private:
    QTextDocument document_;
    bool visible_ = true;
};

}  // namespace vb
