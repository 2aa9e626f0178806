// German texts of the default theme.
#include "package_writer/built_in_languages.h"

namespace package_writer {

BuiltInTextSet GermanTexts() {
  BuiltInTextSet t;
  t.groups[0] = {"Willkommen",
                 "",
                 HeadlineMarkup("Willkommen beim Setup-Assistenten von {p}"),
                 "Dieser Assistent installiert {p} auf Ihrem Computer.",
                 "Bitte schließen Sie alle anderen laufenden Programme, bevor Sie fortfahren. Setup "
                 "kann dann gemeinsam genutzte Dateien ersetzen, ohne den Computer neu starten zu "
                 "müssen.",
                 "Klicken Sie auf Weiter, um fortzufahren, oder auf Abbrechen, um Setup zu beenden."};
  t.groups[1] = {"Information",
                 "Bitte lesen Sie die folgenden wichtigen Informationen, bevor Sie fortfahren.",
                 "Bitte lesen Sie die folgenden Hinweise, bevor Sie {p} installieren.",
                 "",
                 "Vielen Dank, dass Sie sich für {p} entschieden haben.\n\nDiese Version erfordert "
                 "keine besonderen Vorbereitungen. Setup kopiert die Programmdateien in den Ordner "
                 "Ihrer Wahl und legt die Verknüpfungen an, mit denen Sie {p} starten.",
                 "Wenn Sie bereit sind, mit Setup fortzufahren, klicken Sie auf Weiter."};
  t.groups[2] = {"Lizenzvereinbarung",
                 "Bitte lesen Sie die folgenden wichtigen Informationen, bevor Sie fortfahren.",
                 "Bitte lesen Sie die folgende Lizenzvereinbarung. Sie müssen ihre Bedingungen "
                 "annehmen, bevor Sie mit der Installation fortfahren können.",
                 "<b>ENDBENUTZER-LIZENZVEREINBARUNG</b>\n\n"
                 "Diese Vereinbarung wird zwischen Ihnen und dem Herausgeber von {p} geschlossen. "
                 "Indem Sie die Software installieren, kopieren oder anderweitig nutzen, erklären "
                 "Sie sich mit ihren Bedingungen einverstanden.\n\n"
                 "1. LIZENZGEWÄHRUNG. Sie dürfen eine Kopie der Software auf einem Computer "
                 "installieren und nutzen.\n\n"
                 "2. EINSCHRÄNKUNGEN. Sie dürfen die Software nicht vermieten, verleasen oder "
                 "verleihen, und Sie dürfen sie nicht zurückentwickeln, dekompilieren oder "
                 "disassemblieren, soweit das Gesetz dies nicht ausdrücklich erlaubt.\n\n"
                 "3. KEINE GEWÄHRLEISTUNG. Die Software wird „wie besehen“ und ohne jede "
                 "Gewährleistung bereitgestellt. Das gesamte Risiko für ihre Qualität und "
                 "Leistung tragen Sie.\n\n"
                 "4. HAFTUNGSBESCHRÄNKUNG. Der Herausgeber haftet in keinem Fall für Schäden, die "
                 "aus der Nutzung oder der Unmöglichkeit der Nutzung der Software entstehen.",
                 "Ich &akzeptiere die Vereinbarung",
                 "Ich akzeptiere die Vereinbarung &nicht"};
  t.groups[3] = {"Zielordner wählen",
                 "Wohin soll {p} installiert werden?",
                 "Setup installiert {p} in den folgenden Ordner.",
                 "Klicken Sie auf Weiter, um fortzufahren. Wenn Sie einen anderen Ordner wählen "
                 "möchten, geben Sie seinen Namen unten ein oder klicken Sie auf die Schaltfläche "
                 "„...“.",
                 "Wenn der Ordner nicht existiert, bietet Setup an, ihn anzulegen.",
                 "",
                 "Benötigt:",
                 "Verfügbar:",
                 "%d MB"};
  t.groups[4] = {"Bereit zur Installation",
                 "Setup ist jetzt bereit, {p} auf Ihrem Computer zu installieren.",
                 "Klicken Sie auf Installieren, um mit der Installation zu beginnen, oder auf "
                 "Zurück, wenn Sie den Zielordner noch einmal prüfen oder ändern möchten.",
                 "<b>Zielordner:</b>\n      %s",
                 "",
                 ""};
  t.groups[5] = {"Installation",
                 "Bitte warten Sie, während Setup {p} auf Ihrem Computer installiert.",
                 "Dateien werden entpackt...",
                 "Dies kann einige Minuten dauern.",
                 "",
                 ""};
  t.groups[6] = {"Setup wird abgeschlossen",
                 "",
                 HeadlineMarkup("Fertigstellen des Setup-Assistenten von {p}"),
                 "Setup hat die Installation von {p} auf Ihrem Computer abgeschlossen.",
                 "Klicken Sie auf Fertig stellen, um Setup zu beenden.",
                 HeadlineMarkup("Setup wurde nicht abgeschlossen") +
                     "\n\n%s\n\nKlicken Sie auf Fertig stellen, um Setup zu beenden.",
                 "&Dokumentation anzeigen",
                 "{p} &starten",
                 "Setup muss den Computer neu starten, um die Installation von {p} abzuschließen."
                 "\n\nSpeichern Sie Ihre Arbeit und klicken Sie dann auf Jetzt neu starten, oder "
                 "klicken Sie auf Abbrechen, um später neu zu starten.",
                 ""};
  t.groups[7] = IndexedTexts(
      39,
      {{0, "{p} Setup"},
       {1, "Wählen Sie den Ordner, in den Setup {p} installieren soll:"},
       {4, "Zielordner und freier Speicherplatz werden geprüft..."},
       {5, "Der gewählte Ordner kann nicht verwendet werden.\n\nBitte wählen Sie einen anderen "
           "Zielordner."},
       {6, "Der Zielordner existiert nicht.\n\nSoll Setup ihn anlegen?"},
       {7, "Einige der Dateien, die Setup ersetzen wird, sind schreibgeschützt.\n\nSollen sie "
           "trotzdem ersetzt werden?"},
       {11, "Auf dem Datenträger ist nicht genug Speicherplatz für {p} frei.\n\nMöchten Sie "
            "trotzdem fortfahren?"},
       {12, "Es ist nicht genug Arbeitsspeicher frei, um %s zu installieren. Schließen Sie andere "
            "Programme und starten Sie Setup erneut."},
       {13, "Setup hat die Installation von {p} noch nicht abgeschlossen.\n\nMöchten Sie die "
            "Installation abbrechen?"},
       {14, "Setup ist nicht abgeschlossen. Wenn Sie jetzt beenden, wird {p} nicht installiert."
            "\n\nMöchten Sie Setup beenden?"},
       {15, "Die Installation von {p} wurde nicht abgeschlossen. Sie können Setup jederzeit "
            "erneut ausführen."},
       {16, "Setup kann seine Installationsdaten in %s nicht öffnen."},
       {17, "Setup kann die temporäre Datei %s nicht anlegen. Stellen Sie sicher, dass in den "
            "Zielordner geschrieben werden kann."},
       {18, "Setup kann die Installationsdaten von %s nicht lesen. Wenn Setup von einem "
            "Datenträger läuft, prüfen Sie ihn und starten Sie Setup erneut."},
       {19, "Setup kann %s nicht schreiben. Der Datenträger ist vielleicht voll oder "
            "schreibgeschützt."},
       {21, "Die Datei %s stimmt nicht mit den Installationsdaten überein; die Installation wurde "
            "abgebrochen."},
       {22, "Setup kann die Datei %s nicht ersetzen, weil der Zugriff verweigert wurde."},
       {28, "Bitte legen Sie Datenträger %d ein und klicken Sie auf OK."},
       {29, "Die vorhandene Datei\n%s\nist neuer als die, die Setup installieren möchte.\n\n"
            "Möchten Sie sie durch die ältere Datei ersetzen?"},
       {30, "Die vorhandene Datei\n%s\nhat eine andere Sprache als die, die Setup installieren "
            "möchte.\n\nMöchten Sie sie ersetzen?"},
       {31, "Die Setup-Datei ist beschädigt oder unvollständig. Bitte besorgen Sie eine neue "
            "Kopie von Setup und starten Sie es erneut."},
       {32, "Die Daten der Datei %s sind beschädigt.\n\nMöchten Sie sie trotzdem installieren?"},
       {33, "Auf diesem Computer wurde nichts verändert."},
       {34, "Einige Änderungen konnten nicht rückgängig gemacht werden. Führen Sie die "
            "Deinstallation von {p} aus, um den Rest zu entfernen."},
       {35, "Eine neuere Version von {p} (%s) ist bereits installiert. Setup kann keine "
            "ältere Version darüber installieren."},
       {36, "Wählen Sie die Sprache, die während der Installation verwendet werden soll:"},
       {37, "OK"},
       {38, "Einige Änderungen konnten nicht rückgängig gemacht werden. Es gibt keine "
            "Deinstallation: Entfernen Sie den Rest von {p} von Hand."}});
  t.groups[8] = {"< &Zurück",  "&Weiter >",        "Abbrechen",       "&Installieren",
                 "&Fertig stellen", "Abbrechen", "&Jetzt neu starten", "&Schließen"};
  t.groups[9] = IndexedTexts(
      35,
      {
       {0, "Komponenten auswählen"},
       {1, "Welche Komponenten sollen installiert werden?"},
       {2, "Wählen Sie die Komponenten, die Sie installieren möchten, und klicken Sie auf Weiter."},
       {3, "Setup-&Typ:"},
       {4, "Benutzerdefinierte Installation"},
       {5, "Die aktuelle Auswahl benötigt mindestens %s Speicherplatz."},
       {6, "Zeigen Sie auf eine Komponente, um ihre Beschreibung zu sehen."},
       {7, "Beschreibung"},
       {8, "Speicherplatz: %s"},
       {10, "Zusätzliche Aufgaben auswählen"},
       {11, "Welche zusätzlichen Aufgaben sollen ausgeführt werden?"},
       {12, "Wählen Sie die zusätzlichen Aufgaben aus, die Setup bei der Installation von {p} ausführen soll, und klicken Sie auf Weiter."},
       {20, "Startmenü-Ordner auswählen"},
       {21, "Wo soll Setup die Verknüpfungen des Programms anlegen?"},
       {22, "Setup legt die Verknüpfungen des Programms im folgenden Startmenü-Ordner an."},
       {23, "Klicken Sie auf Weiter, um fortzufahren. Wenn Sie einen anderen Ordner wählen möchten, geben Sie seinen Namen ein oder wählen Sie ihn aus der Liste."},
       {24, "&Keinen Startmenü-Ordner anlegen"},
       {25, "Der Name des Startmenü-Ordners ist ungültig. Er muss einen Ordner innerhalb des Ordners „Programme“ bezeichnen: Er darf nicht leer sein, nicht mit einem umgekehrten Schrägstrich oder einem Laufwerk beginnen, kein „..“ enthalten und keines der Zeichen < > : \" / | ? * enthalten."},
       {26, "Die Befehlszeile nennt eine Auswahl, die dieses Setup nicht anbietet: %s.\n\nSetup wird jetzt beendet, ohne etwas zu installieren."},
       {30, "Setup-Typ:"},
       {31, "Ausgewählte Komponenten:"},
       {32, "Startmenü-Ordner:"},
       {33, "Zusätzliche Aufgaben:"},
       {34, "(keine Verknüpfungen im Startmenü)"}});
  // The uninstaller's texts (section 4660), "%s" as there.
  t.uninstaller = {"",
                 "Deinstallation von %s",
                 "Möchten Sie %s und alle zugehörigen Komponenten entfernen?",
                 "%s wird entfernt",
                 "%s wurde von Ihrem Computer entfernt.",
                 "%s wurde entfernt. Einige Dateien werden beim Neustart von Windows entfernt.",
                 "Einige Teile von %s konnten nicht entfernt werden. Führen Sie die Deinstallation erneut aus, um den Rest zu entfernen.",
                 "Die gemeinsam genutzte Datei %s wird von keinem anderen Programm mehr verwendet. Möchten Sie sie entfernen?"};
  return t;
}

}  // namespace package_writer
