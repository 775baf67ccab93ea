#pragma once

#include "source/editor/EditorController.h"
#include "source/editor/PluginEditor.h"
#include "support/PreparedProcessor.h"

namespace kelvane::test
{
/** A prepared processor with its editor open, closed the way a wrapper closes it. The processor
    may be given, so several editors can share one, or one can outlive its editor. */
class OpenEditor
{
public:
    explicit OpenEditor (velmora::PluginProcessor& processorToEdit)
        : processor (processorToEdit)
        , editor (dynamic_cast<velmora::PluginEditor*> (processor.createEditorIfNeeded()))
    {
    }

    ~OpenEditor() { close(); }

    void close()
    {
        if (editor == nullptr)
            return;

        processor.editorBeingDeleted (editor.get());
        editor.reset();
    }

    velmora::PluginEditor& operator*() const { return *editor; }
    velmora::PluginEditor* operator->() const { return editor.get(); }
    velmora::EditorController& controller() const { return *editor->getController(); }

private:
    velmora::PluginProcessor& processor;
    std::unique_ptr<velmora::PluginEditor> editor;
};
} // namespace kelvane::test
