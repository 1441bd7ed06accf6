import QtQuick
import Corvane

// The real root view with the home screen replaced by its stand-in.
CorvaneApp {
    homePage: Component { HomeStandIn {} }
}
