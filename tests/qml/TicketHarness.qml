import QtQuick
import Corvane

// The real root view whose home page is the seeded conversation of the
// demo user's in-progress ticket (a picture and both sides in it).
CorvaneApp {
    homePage: Component {
        TicketScreen {
            ticketId: 31
            title: "Не открывается YouTube"
        }
    }
}
