// The smallest window that renders a frame: a coloured rectangle with a
// line of text. It reports its first frame like corvane does.
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QQuickItem>
#include <QQuickView>
#include <QTimer>

#include <cstdio>

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QGuiApplication app(argc, argv);
    QQuickView view;
    view.setGeometry(10, 10, 1280, 720);
    view.setResizeMode(QQuickView::SizeRootObjectToView);
    view.setInitialProperties({});
    QQmlComponent component(view.engine());
    component.setData(R"(import QtQuick
Rectangle { color: "#070B14"; Text { anchors.centerIn: parent; text: "Corvane"; color: "white" } })",
        QUrl());
    view.setContent(QUrl(), &component, component.create());
    bool reported = false;
    QObject::connect(&view, &QQuickWindow::frameSwapped, &view, [&] {
        if (std::exchange(reported, true))
            return;
        std::fprintf(stderr, "corvane: first frame after %lld ms\n", static_cast<long long>(sinceStart.elapsed()));
        QTimer::singleShot(0, &view, &QWindow::close);
    });
    view.show();
    return app.exec();
}
