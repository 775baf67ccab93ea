/*
 * Forwards the group's mouse events to its dots. For each dot, it tracks in pressed whether that
 * dot is in a press, so each mouseDown sent to a dot is matched by one mouseUp as the modifier
 * keys change. A popup-menu press builds one menu from the host's per-parameter menus instead.
 */
#include "source/editor/eq/DotSliderGroup.h"

namespace velmora
{
namespace
{
    bool containsEnabledItem (const juce::PopupMenu& menu)
    {
        // With true, the iterator also walks into submenus, so one enabled leaf item anywhere is
        // enough; submenu entries and separators never count.
        for (juce::PopupMenu::MenuItemIterator items (menu, true); items.next();)
        {
            const auto& item = items.getItem();
            if (item.isEnabled && ! item.isSeparator && item.subMenu == nullptr)
                return true;
        }
        return false;
    }
} // namespace

DotSliderGroup::DotSliderGroup() = default;

DotSliderGroup::~DotSliderGroup() = default;

void DotSliderGroup::mouseDown (const juce::MouseEvent& e)
{
    // Cleared on every press and sized to the dots present now.
    pressed.assign (sliders.size(), false);
    pressIsPopupMenu = e.mods.isPopupMenu();
    if (pressIsPopupMenu)
    {
        showHostContextMenu();
        return;
    }

    for (size_t i = 0; i < sliders.size(); ++i)
    {
        // Each dot is raised in forwarding order, and the group is then raised above them all, so
        // it stays the one that receives the mouse.
        sliders[i]->toFront (false);
        if (sliders[i]->acceptsModifiers (e.mods))
            pressDot (i, e);
    }
    toFront (false);
}

void DotSliderGroup::mouseDrag (const juce::MouseEvent& e)
{
    if (pressIsPopupMenu)
        return;

    // Entries added for dots appended since the press start unpressed.
    pressed.resize (sliders.size(), false);
    for (size_t i = 0; i < sliders.size(); ++i)
    {
        const auto accepts = sliders[i]->acceptsModifiers (e.mods);
        // An accepting pressed dot drags. An accepting dot that was not pressed is pressed at this
        // event. A pressed dot that no longer accepts is released.
        if (accepts && pressed[i])
            sliders[i]->mouseDrag (e);
        else if (accepts)
            pressDot (i, e);
        else if (pressed[i])
            releaseDot (i, e);
    }
}

void DotSliderGroup::mouseUp (const juce::MouseEvent& e)
{
    // Bounded by both sizes in case the dots changed since the press.
    for (size_t i = 0; i < pressed.size() && i < sliders.size(); ++i)
        if (pressed[i])
            releaseDot (i, e);
    pressIsPopupMenu = false;
}

void DotSliderGroup::mouseDoubleClick (const juce::MouseEvent& e)
{
    // A double-click reaches every accepting dot, pressed or not, and changes no press
    // bookkeeping.
    for (auto* dot : sliders)
        if (dot->acceptsModifiers (e.mods))
            dot->mouseDoubleClick (e);
}

bool DotSliderGroup::hitTest (int x, int y)
{
    auto hit = false;
    // Every dot's hitTest runs, and the group is hit when any dot is.
    for (auto* dot : sliders)
        hit = dot->hitTest (x, y) || hit;
    return hit;
}

void DotSliderGroup::resized()
{
    for (auto* dot : sliders)
        dot->setBounds (getBoundsInParent());
}

void DotSliderGroup::pressDot (size_t index, const juce::MouseEvent& e)
{
    sliders[index]->mouseDown (e);
    pressed[index] = true;
}

void DotSliderGroup::releaseDot (size_t index, const juce::MouseEvent& e)
{
    sliders[index]->mouseUp (e);
    pressed[index] = false;
}

void DotSliderGroup::showHostContextMenu()
{
    if (hostContextProvider == nullptr)
        return;

    juce::PopupMenu menu;
    for (auto* dot : sliders)
        if (auto hostMenu = hostContextProvider->getContextMenuForParameter (dot->parameter))
            menu.addSubMenu (dot->parameter.getName (1024), hostMenu->getEquivalentPopupMenu());

    // A menu with no enabled item to choose is not shown.
    if (! containsEnabledItem (menu))
        return;

    menu.setLookAndFeel (&menuLook);
    // Shown asynchronously over the parent at the pointer; menuLook lives as long as the group.
    menu.showMenuAsync (juce::PopupMenu::Options().withMousePosition().withParentComponent (getParentComponent()));
}
} // namespace velmora
