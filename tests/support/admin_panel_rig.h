#pragma once

#include "app_state_world.h"
#include "screens/admin/admin_context.h"

#include <QAbstractItemModel>
#include <QVariantList>

#include <memory>

namespace corvane::test {

// The panel's tabs over a signed-in API client in virtual time.
struct PanelRig {
    World world;
    AdminContext context { world.api, world.clock, world.desktop, QStringLiteral("corvane.test") };

    PanelRig() { world.endpoints.init(world.prefs); }
    ~PanelRig() { world.clock.runUntilIdle(); }

    // A tab's model as the tab makes it, once its first load has ended.
    template<typename Model> std::unique_ptr<Model> open()
    {
        auto model = std::make_unique<Model>(context);
        world.clock.runUntilIdle();
        return model;
    }
};

// One key of every row, as text.
inline QStringList column(const QVariantList &rows, const char *key)
{
    QStringList values;
    for (const QVariant &row : rows)
        values << row.toMap().value(key).toString();
    return values;
}

// One role of every row of a list model, as text.
inline QStringList column(const QAbstractItemModel &model, const QByteArray &role)
{
    const int key = model.roleNames().key(role, -1);
    QStringList values;
    for (int row = 0; row < model.rowCount(); ++row)
        values << model.data(model.index(row, 0), key).toString();
    return values;
}

} // namespace corvane::test
