#pragma once

// The function page "打印模板设置": a title strip with one sentence of text labels and,
// below it, the list of note types whose templates open on sample data.

#include "CString.h"
#include "CommonTool.h"
#include "FunctionPage.h"

#include <map>

class CPageContext;
class CPrintTemplateList;
class CSkinBtn;

class CPrintTemplatePage : public CFunctionPage {
    Q_OBJECT
public:
    static constexpr int kTitleHeight = 33;

    CPrintTemplatePage(CPageContext& context, QWidget* parent);
    ~CPrintTemplatePage() override;

    void OnInitDialog();

    CPrintTemplateList* List() const { return m_pList; }
    // The text label of that id (2211 to 2215), null for another id.
    CSkinBtn* Label(int id) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The title's keyed corners cut out of the page.
    void CutWindowRegion();

    CPageContext& m_context;               // Not owned.
    std::map<int, CSkinBtn*> m_labels;     // Children of the page.
    CPrintTemplateList* m_pList = nullptr; // Child of the page.
    CCommonTool m_tool;
    const QImage* m_pTitle = nullptr; // Of the skin-image cache.
};
