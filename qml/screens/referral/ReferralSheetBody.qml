import QtQuick
import Corvane

// What the invitation sheet shows: the heading and the bonus, then a
// spinner, the failure with "Повторить", or the link with its copy button,
// the statistics or code line and the footnote.
Item {
    id: body
    readonly property ReferralSheetModel model: ReferralSheetModel {}
    implicitHeight: column.implicitHeight + 48

    Component.onCompleted: model.load()

    Rectangle {
        objectName: "referralSheetHandle"
        anchors.horizontalCenter: parent.horizontalCenter
        y: 10
        width: 40
        height: 4
        radius: 2
        color: CvTheme.lineStrong
    }

    Column {
        id: column
        x: 22
        y: 30
        width: parent.width - 44
        spacing: 12

        Heading {
            objectName: "referralHeading"
            width: parent.width
            size: 22
            text: body.model.heading
        }
        BodyText {
            objectName: "referralIntro"
            width: parent.width
            wrapMode: Text.WordWrap
            color: CvTheme.textSecondary
            text: body.model.intro
        }

        Item {
            visible: body.model.body === "loading"
            width: parent.width
            height: 48
            Spinner {
                objectName: "referralSpinner"
                anchors.centerIn: parent
            }
        }

        Column {
            visible: body.model.body === "error"
            width: parent.width
            spacing: 4
            BodyText {
                objectName: "referralError"
                width: parent.width
                wrapMode: Text.WordWrap
                color: CvTheme.error
                text: body.model.error
            }
            TextButton {
                objectName: "referralRetry"
                x: -12
                label: body.model.retryText
                onClicked: body.model.load()
            }
        }

        Column {
            visible: body.model.body === "loaded"
            width: parent.width
            spacing: 12

            Rectangle {
                width: parent.width
                height: linkText.implicitHeight + 28
                radius: 14
                color: CvTheme.inputFill
                border.width: 1
                border.color: CvTheme.line
                TextEdit {
                    id: linkText
                    objectName: "referralLink"
                    x: 16
                    width: parent.width - 32
                    anchors.verticalCenter: parent.verticalCenter
                    readOnly: true
                    selectByMouse: true
                    wrapMode: TextEdit.WrapAnywhere
                    color: CvTheme.text
                    selectionColor: CvTheme.accent
                    font.family: CvTheme.bodyFont
                    font.pixelSize: 15
                    text: body.model.link
                }
            }

            Rectangle {
                objectName: "copyButton"
                width: parent.width
                height: 52
                radius: 14
                color: body.model.copied ? CvTheme.success : CvTheme.accent
                Row {
                    anchors.centerIn: parent
                    spacing: 10
                    LineIcon {
                        anchors.verticalCenter: parent.verticalCenter
                        name: body.model.copyIcon
                        color: CvTheme.onAccent
                        size: 20
                    }
                    BodyText {
                        objectName: "copyLabel"
                        anchors.verticalCenter: parent.verticalCenter
                        text: body.model.copyLabel
                        color: CvTheme.onAccent
                        font.pixelSize: 16
                        font.bold: true
                    }
                }
                Pressable {
                    name: body.model.copyLabel
                    onActivated: body.model.copyLink()
                }
            }

            BodyText {
                objectName: "referralStats"
                width: parent.width
                wrapMode: Text.WordWrap
                text: body.model.statsLine
            }
        }

        BodyText {
            objectName: "referralFootnote"
            visible: body.model.body === "loaded"
            width: parent.width
            wrapMode: Text.WordWrap
            color: CvTheme.textTertiary
            font.pixelSize: 12
            text: body.model.footnote
        }
    }
}
