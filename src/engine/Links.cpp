/*
 * Reads a component's links without knowing its concrete type: the component hands over its
 * LinkTable, whose function pointer casts back to that type and describes each row.
 */
#include "Links.h"

#include "Component.h"
#include "ProgrammerError.h"


namespace engine {

std::string_view kindName(LinkKind kind)
{
    switch (kind) {
    case LinkKind::Object:
        return "object";
    case LinkKind::Component:
        return "component";
    case LinkKind::Objects:
        return "objects";
    case LinkKind::Components:
        return "components";
    case LinkKind::Setting:
        return "setting";
    }
    return "?";
}

void stopUndeclared(const std::type_info& ownerType)
{
    stopWithSentence("engine: set() or add() on a member of " + readableTypeName(ownerType.name())
        + " that its links() table does not list; give the member a row in the table");
}

std::vector<LinkRow> linkRows(const Component& component)
{
    const LinkTable* table = component.linkTable();
    return table ? table->rows(component) : std::vector<LinkRow> {};
}

std::vector<std::string_view> missingLinks(const Component& component)
{
    std::vector<std::string_view> missing;
    // A row required in one role only arrives here as Optional while the component is in the other
    // role, so it is not reported.
    for (const LinkRow& row : linkRows(component))
        if (row.need == LinkNeed::Required && !row.satisfied)
            missing.push_back(row.name);
    return missing;
}

}
