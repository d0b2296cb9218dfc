/*
 * Holds the state behind the message dialog and the loader, and emits changed() so that bound
 * views read it again. Show replaces a panel's content as a whole, and a tap runs the stored
 * action only while both the panel and that button are visible. A tap does not hide the panel: it
 * stays up unless the action hides it.
 */
#include "shell/dialogs.h"

void UtilityMessagePanel::Show(Content c, double scale)
{
    txtTitle_ = std::move(c.title);
    affirmativeVisible_ = c.affirmative;
    negativeVisible_ = c.negative;
    okVisible_ = c.ok;
    txtAffirmativeButton_ = std::move(c.affirmativeLabel);
    txtNegativeButton_ = std::move(c.negativeLabel);
    txtOKButton_ = std::move(c.okLabel);
    onAffirmative_ = std::move(c.onAffirmative);
    onNegative_ = std::move(c.onNegative);
    onOk_ = std::move(c.onOk);
    scale_ = scale;
    visible_ = true;
    // Raised before the signal, so a slot that reads generation() already sees the new value.
    ++generation_;
    emit changed();
}

void UtilityMessagePanel::Hide()
{
    if (!visible_)
        return;
    visible_ = false;
    emit changed();
}

void UtilityMessagePanel::Run(const Action& action)
{
    // A copy: the action may show another message, which replaces the stored actions.
    if (Action copy = action)
        copy();
}

void UtilityMessagePanel::OnAffirmativeButtonTap()
{
    if (visible_ && affirmativeVisible_)
        Run(onAffirmative_);
}

void UtilityMessagePanel::OnNegativeButtonTap()
{
    if (visible_ && negativeVisible_)
        Run(onNegative_);
}

void UtilityMessagePanel::OnOkButtonTap()
{
    if (visible_ && okVisible_)
        Run(onOk_);
}

void Loader::Show(const QString& message)
{
    txtMessage_ = message;
    visible_ = true;
    emit changed();
}

void Loader::Hide()
{
    if (!visible_)
        return;
    visible_ = false;
    emit changed();
}
