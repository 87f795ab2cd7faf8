/*
 * Copies one text element into another, doing nothing while either is missing.
 */
#include "game/springs/same_text.h"

#include "engine/GameObject.h"

void same_text::start()
{
    if (!myText)
        myText = gameObject().getComponent<engine::UiText>();
}

void same_text::fixedUpdate()
{
    if (text && myText)
        myText->text = text->text;
}
