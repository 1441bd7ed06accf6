import QtQuick
import Corvane

// Sign-in by e-mail code. The view model decides every text and state; this
// page lays them out on the aurora background in a centred, scrolling column.
AuroraBackground {
    id: screen
    readonly property LoginViewModel model: LoginViewModel {}

    Flickable {
        id: scroller
        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, column.implicitHeight + 48)
        boundsBehavior: Flickable.StopAtBounds
        clip: true

        Column {
            id: column
            width: Math.min(scroller.width - 48, 400)
            x: (scroller.width - width) / 2
            y: Math.max(24, (scroller.height - implicitHeight) / 2)
            spacing: 0

            CvLogo {
                size: 76
                shadow: true
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Item { width: 1; height: 18 }
            CvWordmark {
                size: 36
                anchors.horizontalCenter: parent.horizontalCenter
            }
            Item { width: 1; height: 10 }
            BodyText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Свободный интернет.\nРоссийские сайты — напрямую."
                color: CvTheme.textSecondary
                lineHeight: 1.3
            }
            Item { width: 1; height: 28 }

            GlassCard {
                id: card
                width: parent.width
                height: implicitHeight
                Behavior on height { NumberAnimation { duration: 250; easing.type: Easing.OutCubic } }

                Column {
                    id: form
                    width: card.width - 2 * card.padding
                    spacing: 0

                    Heading {
                        width: parent.width
                        size: 20
                        text: screen.model.title
                        wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: 6 }
                    BodyText {
                        width: parent.width
                        text: screen.model.subtitle
                        color: CvTheme.textSecondary
                        wrapMode: Text.Wrap
                    }
                    Item { width: 1; height: 18 }

                    CvTextField {
                        id: emailField
                        visible: !screen.model.codeSent
                        width: parent.width
                        enabled: !screen.model.busy
                        label: "Email"
                        leadingIcon: "@"
                        input.inputMethodHints: Keyboard.EmailAddress
                        text: screen.model.email
                        onTextChanged: screen.model.email = text
                        onAccepted: screen.model.submit()
                    }

                    // The code step is built once a code has been sent.
                    Loader {
                        active: screen.model.codeSent
                        visible: active
                        width: parent.width
                        sourceComponent: CvTextField {
                            objectName: "codeField"
                            enabled: !screen.model.busy
                            centred: true
                            pixelSize: 24
                            boldText: true
                            letterSpacing: 8
                            placeholder: "······"
                            name: "Код из письма"
                            maximumLength: screen.model.codeLength
                            input.inputMethodHints: Qt.ImhDigitsOnly
                            text: screen.model.code
                            onTextChanged: screen.model.code = text
                            onAccepted: screen.model.submit()
                            Component.onCompleted: takeFocus()
                        }
                    }

                    Item { width: 1; height: 14 }

                    BodyText {
                        visible: screen.model.infoVisible
                        width: parent.width
                        bottomPadding: 12
                        text: screen.model.info
                        color: CvTheme.success
                        font.pixelSize: 13
                        wrapMode: Text.Wrap
                    }

                    Row {
                        visible: screen.model.error !== ""
                        width: parent.width
                        bottomPadding: 12
                        spacing: 8
                        Rectangle {
                            id: errorGlyph
                            width: 16
                            height: 16
                            radius: 8
                            color: CvTheme.error
                            BodyText {
                                anchors.centerIn: parent
                                text: "!"
                                color: CvTheme.background
                                font.pixelSize: 12
                                font.bold: true
                            }
                        }
                        BodyText {
                            width: parent.width - errorGlyph.width - parent.spacing
                            text: screen.model.error
                            color: CvTheme.error
                            font.pixelSize: 13
                            wrapMode: Text.Wrap
                        }
                    }

                    GradientButton {
                        width: parent.width
                        label: screen.model.submitText
                        busy: screen.model.busy
                        action: function() { screen.model.submit() }
                    }

                    Loader {
                        active: screen.model.codeSent
                        visible: active
                        width: parent.width
                        sourceComponent: Column {
                            topPadding: 8
                            TextButton {
                                anchors.horizontalCenter: parent.horizontalCenter
                                label: screen.model.resendText
                                color: screen.model.resendWaiting ? CvTheme.textSecondary : CvTheme.accent
                                enabled: screen.model.resendEnabled
                                onClicked: screen.model.resend()
                            }
                            TextButton {
                                anchors.horizontalCenter: parent.horizontalCenter
                                label: "Изменить email"
                                color: CvTheme.textSecondary
                                enabled: !screen.model.busy
                                onClicked: {
                                    screen.model.changeEmail()
                                    emailField.takeFocus()
                                }
                            }
                        }
                    }
                }
            }

            Item { width: 1; height: 20 }
            BodyText {
                width: parent.width
                horizontalAlignment: Text.AlignHCenter
                text: "Новым пользователям — 5 дней бесплатно"
                color: CvTheme.textSecondary
                font.pixelSize: 13
            }
        }
    }

    // The root stack hands the focus to the page as a whole; the e-mail
    // field is where it belongs.
    Component.onCompleted: emailField.takeFocus()
    onActiveFocusChanged: if (activeFocus) emailField.takeFocus()
}
