/*
 * Takes the guided tour's model through its steps and checks the layer that dims the screen around
 * the lit control. A tour starts on a scope item with a list of steps; for each step focus() picks
 * the control, settle() opens the hole once scrolling is over, and next() or close() moves on or
 * ends. Most model tests use bare items built by Screen, while the scrolling test loads a real
 * Flickable through QML. The painter tests need no model: they paint into an image and read single
 * pixels.
 */
#include "screens/tour/tour_hole_painter.h"
#include "screens/tour/tour_model.h"

#include <QImage>
#include <QPainter>
#include <QQmlComponent>
#include <QQmlEngine>
#include <QSignalSpy>
#include <QTest>

using namespace corvane;

namespace {

// A window-sized scope with named controls placed inside an offset panel, so
// the hole has to be mapped out of the panel's coordinates.
struct Screen {
    QQuickItem root;
    QQuickItem panel;
    // The panel owns the controls. A test that deletes one leaves its entry here dangling, so that
    // name must not be looked up again.
    QHash<QString, QQuickItem *> controls;

    Screen()
    {
        root.setSize(QSizeF(420, 640));
        panel.setParentItem(&root);
        panel.setPosition(QPointF(10, 20));
        panel.setSize(QSizeF(400, 600));
    }

    QQuickItem *add(const QString &name, QRectF geometry)
    {
        auto *control = new QQuickItem(&panel);
        control->setParentItem(&panel);
        // The object name is what ties a control to its step, since steps() uses the same string
        // as the step's target.
        control->setObjectName(name);
        control->setPosition(geometry.topLeft());
        control->setSize(geometry.size());
        controls.insert(name, control);
        return control;
    }

    static QList<TourStep> steps(const QStringList &names)
    {
        QList<TourStep> list;
        for (const auto &name : names)
            list.append({ name, "Заголовок " + name, "Текст " + name });
        return list;
    }
};

// Walks a started tour the way the overlay does: focus, then settle once the
// scrolling is over.
void light(TourModel &model)
{
    // When focus() returns false, the step's control could not be shown and the model has already
    // moved past it. There is nothing to settle then, and the caller needs another light() to open
    // a hole on the new step.
    if (model.focus())
        model.settle();
}

} // namespace

class TourModelTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void nothingShownEndsAtOnce()
    {
        Screen screen;
        screen.add("a", { 0, 0, 50, 50 })->setVisible(false);
        TourModel model;
        QSignalSpy closed(&model, &TourModel::closed);
        // One target is hidden and the other does not exist, so no step is left. The start fails,
        // yet closed is still emitted once, so a listener waiting for the end is not left hanging.
        QVERIFY(!model.start(&screen.root, Screen::steps({ "a", "missing" })));
        QVERIFY(!model.active());
        QCOMPARE(closed.size(), 1);
    }

    void stepsHiddenAtStartAreNotCounted()
    {
        Screen screen;
        screen.add("a", { 0, 0, 50, 50 });
        screen.add("b", { 0, 100, 50, 50 })->setVisible(false);
        screen.add("c", { 0, 200, 50, 50 });
        TourModel model;
        QVERIFY(model.start(&screen.root, Screen::steps({ "a", "b", "c" })));
        QCOMPARE(model.count(), 2);
        QCOMPARE(model.counterText(), "1 из 2");
        QCOMPARE(model.title(), "Заголовок a");
        // Starting only chooses the step. The hole appears after focus() and settle(), so until
        // then there is a title but nothing lit.
        QVERIFY(!model.hasHole());
        // Shown later, it still does not join.
        screen.controls["b"]->setVisible(true);
        light(model);
        model.next();
        QCOMPARE(model.counterText(), "2 из 2");
        QCOMPARE(model.title(), "Заголовок c");
    }

    void controlRemovedBetweenStepsIsSkipped_data()
    {
        QTest::addColumn<bool>("deleted");
        QTest::addRow("deleted") << true;
        QTest::addRow("hidden") << false;
    }
    void controlRemovedBetweenStepsIsSkipped()
    {
        QFETCH(bool, deleted);
        Screen screen;
        screen.add("a", { 0, 0, 50, 50 });
        screen.add("b", { 0, 100, 50, 50 });
        screen.add("c", { 0, 200, 50, 50 });
        TourModel model;
        QSignalSpy steps(&model, &TourModel::stepChanged);
        QVERIFY(model.start(&screen.root, Screen::steps({ "a", "b", "c" })));
        light(model);
        QVERIFY(model.hasHole());
        if (deleted)
            delete screen.controls["b"];
        else
            screen.controls["b"]->setVisible(false);
        // next() only advances the index and drops the old hole; it does not look at whether "b"
        // is still there. That is found out by the following focus().
        model.next();
        QCOMPARE(model.index(), 1);
        QVERIFY(!model.hasHole());
        // Its turn comes: it is gone, so the tour moves on to "c".
        QVERIFY(!model.focus());
        QCOMPARE(model.index(), 2);
        // The three changes are step 0 at the start, step 1 by next() and step 2 by the skip
        // inside focus().
        QCOMPARE(steps.size(), 3);
        light(model);
        // "c" at (0, 200) lies at (10, 220) in the root once the panel's offset is added. Growing
        // it by 8 on every side gives (2, 212) and a size of 50 + 16 = 66.
        QCOMPARE(model.hole(), QRectF(10 - 8, 20 + 200 - 8, 66, 66));
        // The total stays what it was at the start.
        QCOMPARE(model.counterText(), "3 из 3");
    }

    void controlGoneWhileScrollingLeavesNoCard()
    {
        Screen screen;
        screen.add("a", { 0, 0, 50, 50 });
        screen.add("b", { 0, 100, 50, 50 });
        TourModel model;
        QVERIFY(model.start(&screen.root, Screen::steps({ "a", "b" })));
        QVERIFY(model.focus());
        // The control vanishes between focus() and settle(), when the step has already been
        // accepted. The tour then stays on that step without a hole instead of skipping or
        // closing, so the next move is the user's.
        screen.controls["a"]->setVisible(false);
        model.settle();
        QVERIFY(model.active());
        QVERIFY(!model.hasHole());
        QCOMPARE(model.index(), 0);
        // A tap goes on.
        model.next();
        light(model);
        QVERIFY(model.hasHole());
    }

    void controlWithoutSizeIsPassed()
    {
        Screen screen;
        // A visible control of zero size passes the check at the start but is skipped when its
        // turn comes. The first light() therefore only moves the index to 1, and the second one
        // lights "b".
        screen.add("a", { 0, 0, 0, 0 });
        screen.add("b", { 0, 100, 50, 50 });
        TourModel model;
        QVERIFY(model.start(&screen.root, Screen::steps({ "a", "b" })));
        light(model);
        QCOMPARE(model.index(), 1);
        light(model);
        QVERIFY(model.hasHole());
    }

    void holeShapeAndCardPlace_data()
    {
        QTest::addColumn<QRectF>("control");
        // The radius depends on the shorter side of the grown hole: above 150 it is 999, more than
        // half of any side used here, otherwise 20.
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<bool>("below");
        // The card's edge lies 14 beyond the hole, measured from its bottom when the card is below
        // and from its top when it is above.
        QTest::addColumn<qreal>("edge");
        // The panel sits at (10, 20); the window is 640 high, so its upper
        // 55 % end at 352.
        QTest::addRow("large ring near the top: round, card below")
            << QRectF(85, 40, 230, 230) << 999.0 << true << 20 + 40 + 230 + 8 + 14.0;
        QTest::addRow("small button low down: corners of 20, card above")
            << QRectF(300, 500, 40, 40) << 20.0 << false << 20 + 500 - 8 - 14.0;
        // 135 + 2 * 8 = 151, one over the limit; the next row has 134 + 16 = 150, which still gets
        // corners.
        QTest::addRow("shorter side 151 after growing: round")
            << QRectF(0, 0, 300, 135) << 999.0 << true << 20 + 135 + 8 + 14.0;
        QTest::addRow("shorter side exactly 150: corners")
            << QRectF(0, 0, 300, 134) << 20.0 << true << 20 + 134 + 8 + 14.0;
        // The centre is 20 + 307 + 25 = 352, and 640 * 0.55 is 352 too, so the boundary itself
        // counts as low. One pixel higher, at 351, the card goes below.
        QTest::addRow("centre exactly at 55%%: card above")
            << QRectF(0, 307, 100, 50) << 20.0 << false << 20 + 307 - 8 - 14.0;
        QTest::addRow("centre just above 55%%: card below")
            << QRectF(0, 306, 100, 50) << 20.0 << true << 20 + 306 + 50 + 8 + 14.0;
    }
    void holeShapeAndCardPlace()
    {
        QFETCH(QRectF, control);
        QFETCH(qreal, radius);
        QFETCH(bool, below);
        QFETCH(qreal, edge);
        Screen screen;
        screen.add("a", control);
        TourModel model;
        QVERIFY(model.start(&screen.root, Screen::steps({ "a" })));
        light(model);
        QCOMPARE(model.hole(), control.translated(10, 20).adjusted(-8, -8, 8, 8));
        QCOMPARE(model.holeRadius(), radius);
        QCOMPARE(model.cardBelow(), below);
        QCOMPARE(model.cardEdge(), edge);
    }

    void holeFollowsTheLayout()
    {
        Screen screen;
        QQuickItem *control = screen.add("a", { 0, 0, 50, 50 });
        TourModel model;
        QVERIFY(model.start(&screen.root, Screen::steps({ "a" })));
        light(model);
        control->setY(300);
        // After a layout change the hole is measured again on request: y becomes 20 + 300 - 8 =
        // 312, while x stays at 10 - 8 = 2.
        model.refreshHole();
        QCOMPARE(model.hole(), QRectF(2, 312, 66, 66));
    }

    void closingScrollsBackToTheFirstControl_data()
    {
        QTest::addColumn<bool>("firstShownAtTheEnd");
        QTest::addColumn<QVariantList>("plan");
        QTest::addRow("first control still there: back to the top") << true << QVariantList { 0.0 };
        QTest::addRow("first control gone meanwhile: left alone") << false << QVariantList {};
    }
    void closingScrollsBackToTheFirstControl()
    {
        QFETCH(bool, firstShownAtTheEnd);
        QFETCH(QVariantList, plan);
        // A page taller than its window: "a" at the top, "b" far down.
        QQmlEngine engine;
        QQmlComponent component(&engine);
        component.setData("import QtQuick\n"
                          "Flickable { width: 400; height: 600; contentHeight: 2000\n"
                          "  Item { objectName: 'a'; y: 40; width: 230; height: 230 }\n"
                          "  Item { objectName: 'b'; y: 1700; width: 300; height: 80 } }",
            QUrl());
        // The page pointer below is only borrowed from this owner. The engine is declared earlier
        // and so outlives the created objects.
        std::unique_ptr<QObject> created(component.create());
        auto *page = qobject_cast<QQuickItem *>(created.get());
        QVERIFY2(page, qPrintable(component.errorString()));
        TourModel model;
        QVERIFY(model.start(page, Screen::steps({ "a", "b" })));
        light(model);
        model.next();
        QVERIFY(model.focus());
        const auto toB = model.scrollPlan();
        QCOMPARE(toB.size(), 1);
        // The model only describes the move as a map with the flickable and its target contentY.
        // Applying it is the caller's job, so the test sets the property itself.
        page->setProperty("contentY", toB.first().toMap().value("contentY"));
        // 1400 is as far as the page can scroll, 2000 of content less 600 of height. "b" then sits
        // between 300 and 380 in the view.
        QCOMPARE(page->property("contentY").toReal(), 1400.0);
        // Not while the tour runs: the page is the tour's to move.
        QVERIFY(model.scrollBackPlan().isEmpty());
        // Visibility is changed after the tour has moved on, so the plan has to judge the first
        // control as it is at closing time, not as it was at the start.
        page->findChild<QQuickItem *>("a")->setVisible(firstShownAtTheEnd);
        model.close();
        QVariantList contentYs;
        for (const auto &move : model.scrollBackPlan()) {
            QCOMPARE(move.toMap().value("flickable").value<QQuickItem *>(), page);
            contentYs << move.toMap().value("contentY");
        }
        // An empty plan means that the page stays at 1400; a single 0.0 takes it back to the top.
        QCOMPARE(contentYs, plan);
    }

    void lastStepEndsTheTour()
    {
        Screen screen;
        screen.add("a", { 0, 0, 50, 50 });
        screen.add("b", { 0, 100, 50, 50 });
        TourModel model;
        QSignalSpy closed(&model, &TourModel::closed);
        QVERIFY(model.start(&screen.root, Screen::steps({ "a", "b" })));
        QVERIFY(!model.lastStep());
        QCOMPARE(model.nextText(), "Дальше");
        light(model);
        model.next();
        QVERIFY(model.lastStep());
        QCOMPARE(model.nextText(), "Всё понятно");
        light(model);
        // On the last step next() closes the tour just as close() would. The calls after it must
        // not emit closed a second time.
        model.next();
        QVERIFY(!model.active());
        QCOMPARE(closed.size(), 1);
        // Nothing more happens after the end.
        model.next();
        model.close();
        QCOMPARE(closed.size(), 1);
    }

    void skipClosesFromAnyStep()
    {
        Screen screen;
        screen.add("a", { 0, 0, 50, 50 });
        screen.add("b", { 0, 100, 50, 50 });
        TourModel model;
        QSignalSpy closed(&model, &TourModel::closed);
        QVERIFY(model.start(&screen.root, Screen::steps({ "a", "b" })));
        light(model);
        model.close();
        QVERIFY(!model.active());
        QVERIFY(!model.hasHole());
        QCOMPARE(closed.size(), 1);
    }

    void painterLeavesTheHoleClearAndRingsIt_data()
    {
        QTest::addColumn<qreal>("radius");
        QTest::addColumn<qreal>("pulse");
        QTest::addColumn<bool>("cornerDimmed");
        QTest::addColumn<int>("ringX");
        // The hole's left edge is at x = 50. The ring is looked for at 50 - 2 = 48 with pulse 0
        // and at 50 - 6 = 44 with pulse 1.
        QTest::addRow("round hole, pulse 0: ring 2 px out") << 999.0 << 0.0 << true << 48;
        QTest::addRow("round hole, pulse 1: ring 6 px out") << 999.0 << 1.0 << true << 44;
        QTest::addRow("corners of 20: the corner stays lit") << 20.0 << 0.0 << false << 48;
    }
    void painterLeavesTheHoleClearAndRingsIt()
    {
        QFETCH(qreal, radius);
        QFETCH(qreal, pulse);
        QFETCH(bool, cornerDimmed);
        QFETCH(int, ringX);
        TourHolePainter painter;
        painter.setSize(QSizeF(200, 200));
        painter.setHasHole(true);
        painter.setHole(QRectF(50, 50, 100, 100));
        painter.setRadius(radius);
        painter.setPulse(pulse);
        // Starting from a transparent image makes each alpha value the layer's own, so 0 in the
        // hole proves that nothing was left painted there.
        QImage image(200, 200, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            // The inner scope ends the QPainter, so painting is complete before the pixels are
            // read.
            QPainter p(&image);
            painter.paint(&p);
        }
        const QColor dim = QColor::fromRgba(TourHolePainter::dimming);
        QCOMPARE(image.pixelColor(5, 5).alpha(), dim.alpha());
        QCOMPARE(image.pixelColor(100, 100).alpha(), 0);
        // Just inside the hole's square corner: outside a circle, inside
        // rounded corners of 20 only at the very tip.
        QCOMPARE(image.pixelColor(60, 60).alpha() > 0, cornerDimmed);
        const QColor ring = image.pixelColor(ringX, 100);
        // Only a clearly blue tint is required, not an exact colour, so blending with the dimmed
        // layer does not upset the check.
        QVERIFY2(ring.blue() > 100 && ring.blue() > 2 * ring.red(), qPrintable(ring.name(QColor::HexArgb)));
        // Between the hole and a ring pushed out, the layer is only dimmed.
        if (ringX < 47)
            QCOMPARE(image.pixelColor(48, 100).blue(), dim.blue());
    }

    void painterWithoutHoleDimsEverything()
    {
        TourHolePainter painter;
        painter.setSize(QSizeF(100, 100));
        // The rectangle is set but setHasHole() is not called, so the pixel at (40, 40), inside
        // that rectangle, must be dimmed like the rest.
        painter.setHole(QRectF(20, 20, 40, 40));
        QImage image(100, 100, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        {
            QPainter p(&image);
            painter.paint(&p);
        }
        QCOMPARE(image.pixelColor(40, 40), QColor::fromRgba(TourHolePainter::dimming));
        QCOMPARE(image.pixelColor(99, 99), QColor::fromRgba(TourHolePainter::dimming));
    }
};

// Quick items and the QML page need the GUI application that this macro creates, unlike the
// guiless variant.
QTEST_MAIN(TourModelTest)
#include "tst_tour_model.moc"
