// Italian texts of the default theme.
#include "package_writer/built_in_languages.h"

namespace package_writer {

BuiltInTextSet ItalianTexts() {
  BuiltInTextSet t;
  t.groups[0] = {"Benvenuto",
                 "",
                 HeadlineMarkup("Benvenuto nell'installazione guidata di {p}"),
                 "Questa procedura guidata installerà {p} nel computer.",
                 "Prima di continuare, chiudere tutti gli altri programmi in esecuzione. In questo "
                 "modo il programma di installazione potrà sostituire i file condivisi senza dover "
                 "riavviare il computer.",
                 "Fare clic su Avanti per continuare oppure su Annulla per uscire "
                 "dall'installazione."};
  t.groups[1] = {"Informazioni",
                 "Leggere le seguenti informazioni importanti prima di continuare.",
                 "Leggere le note seguenti prima di installare {p}.",
                 "",
                 "Grazie per aver scelto {p}.\n\nQuesta versione non richiede alcuna preparazione "
                 "particolare. Il programma di installazione copia i file del programma nella "
                 "cartella scelta e crea i collegamenti necessari per avviare {p}.",
                 "Quando si è pronti per proseguire con l'installazione, fare clic su Avanti."};
  t.groups[2] = {"Contratto di licenza",
                 "Leggere le seguenti informazioni importanti prima di continuare.",
                 "Leggere il seguente contratto di licenza. È necessario accettarne i termini prima "
                 "di proseguire con l'installazione.",
                 "<b>CONTRATTO DI LICENZA CON L'UTENTE FINALE</b>\n\n"
                 "Il presente contratto è stipulato tra l'utente e l'editore di {p}. Installando, "
                 "copiando o utilizzando in altro modo il software, l'utente accetta di essere "
                 "vincolato dai suoi termini.\n\n"
                 "1. CONCESSIONE DI LICENZA. L'utente può installare e utilizzare una copia del "
                 "software su un computer.\n\n"
                 "2. LIMITAZIONI. L'utente non può noleggiare, concedere in leasing o prestare il "
                 "software, né decodificarlo, decompilarlo o disassemblarlo, salvo nei casi "
                 "espressamente consentiti dalla legge.\n\n"
                 "3. ESCLUSIONE DI GARANZIA. Il software viene fornito \"così com'è\", senza "
                 "garanzie di alcun tipo. L'intero rischio relativo alla sua qualità e alle sue "
                 "prestazioni è a carico dell'utente.\n\n"
                 "4. LIMITAZIONE DI RESPONSABILITÀ. In nessun caso l'editore sarà responsabile di "
                 "danni derivanti dall'uso o dall'impossibilità di usare il software.",
                 "A&ccetto il contratto",
                 "&Non accetto il contratto"};
  t.groups[3] = {"Selezione della cartella di destinazione",
                 "Dove si desidera installare {p}?",
                 "{p} verrà installato nella cartella seguente.",
                 "Per continuare, fare clic su Avanti. Per scegliere un'altra cartella, digitarne "
                 "il nome qui sotto oppure fare clic sul pulsante \"...\".",
                 "Se la cartella non esiste, il programma di installazione proporrà di crearla.",
                 "",
                 "Richiesto:",
                 "Disponibile:",
                 "%d MB"};
  t.groups[4] = {"Pronto per l'installazione",
                 "Il programma di installazione è pronto per installare {p} nel computer.",
                 "Fare clic su Installa per continuare con l'installazione oppure su Indietro per "
                 "rivedere o modificare la cartella di destinazione.",
                 "<b>Cartella di destinazione:</b>\n      %s",
                 "",
                 ""};
  t.groups[5] = {"Installazione in corso",
                 "Attendere mentre {p} viene installato nel computer.",
                 "Estrazione dei file in corso...",
                 "L'operazione può richiedere alcuni minuti.",
                 "",
                 ""};
  t.groups[6] = {"Completamento dell'installazione",
                 "",
                 HeadlineMarkup("Completamento dell'installazione guidata di {p}"),
                 "L'installazione di {p} nel computer è terminata.",
                 "Fare clic su Fine per uscire dall'installazione.",
                 HeadlineMarkup("L'installazione non è stata completata") +
                     "\n\n%s\n\nFare clic su Fine per uscire dall'installazione.",
                 "&Visualizza la documentazione",
                 "&Avvia {p}",
                 "Il programma di installazione deve riavviare il computer per completare "
                 "l'installazione di {p}.\n\nSalvare il lavoro, quindi fare clic su Riavvia ora "
                 "oppure su Annulla per riavviare più tardi.",
                 ""};
  t.groups[7] = IndexedTexts(
      39,
      {{0, "Installazione di {p}"},
       {1, "Selezionare la cartella in cui installare {p}:"},
       {4, "Verifica della cartella di destinazione e dello spazio libero su disco..."},
       {5, "Impossibile utilizzare la cartella scelta.\n\nScegliere un'altra cartella di "
           "destinazione."},
       {6, "La cartella di destinazione non esiste.\n\nCrearla?"},
       {7, "Alcuni dei file che stanno per essere sostituiti sono di sola lettura.\n\n"
           "Sostituirli comunque?"},
       {11, "Lo spazio libero sul disco non è sufficiente per {p}.\n\nContinuare comunque?"},
       {12, "La memoria disponibile non è sufficiente per installare %s. Chiudere gli altri "
            "programmi ed eseguire di nuovo l'installazione."},
       {13, "L'installazione di {p} non è terminata.\n\nInterrompere l'installazione?"},
       {14, "L'installazione non è completa. Se si esce ora, {p} non verrà installato.\n\nUscire "
            "dall'installazione?"},
       {15, "L'installazione di {p} non è stata completata. È possibile eseguire di nuovo "
            "l'installazione in qualsiasi momento."},
       {16, "Impossibile aprire i dati di installazione in %s."},
       {17, "Impossibile creare il file temporaneo %s. Verificare che sia possibile scrivere "
            "nella cartella di destinazione."},
       {18, "Impossibile leggere i dati di installazione di %s. Se l'installazione viene eseguita "
            "da un disco, controllarlo ed eseguire di nuovo l'installazione."},
       {19, "Impossibile scrivere %s. Il disco potrebbe essere pieno o protetto da scrittura."},
       {21, "Il file %s non corrisponde ai dati di installazione; l'installazione è stata "
            "interrotta."},
       {22, "Impossibile sostituire il file %s: accesso negato."},
       {28, "Inserire il disco %d e fare clic su OK."},
       {29, "Il file esistente\n%s\nè più recente di quello che sta per essere installato.\n\n"
            "Sostituirlo con il file meno recente?"},
       {30, "Il file esistente\n%s\nè in una lingua diversa da quello che sta per essere "
            "installato.\n\nSostituirlo?"},
       {31, "Il file di installazione è danneggiato o incompleto. Procurarsi una nuova copia ed "
            "eseguire di nuovo l'installazione."},
       {32, "I dati del file %s sono danneggiati.\n\nInstallarlo comunque?"},
       {33, "Non è stato modificato nulla su questo computer."},
       {34, "Alcune modifiche non sono state annullate. Eseguire il programma di "
            "disinstallazione di {p} per rimuovere ciò che resta."},
       {35, "Una versione più recente di {p} (%s) è già installata. Il Setup non può "
            "installarvi sopra una versione precedente."},
       {36, "Selezionare la lingua da usare durante l'installazione:"},
       {37, "OK"},
       {38, "Alcune modifiche non sono state annullate. Non è presente un programma di "
            "disinstallazione: rimuovere manualmente ciò che resta di {p}."}});
  t.groups[8] = {"< &Indietro", "&Avanti >", "Annulla", "I&nstalla",
                 "&Fine",       "Annulla",   "&Riavvia ora", "&Chiudi"};
  t.groups[9] = IndexedTexts(
      35,
      {
       {0, "Selezione dei componenti"},
       {1, "Quali componenti si desidera installare?"},
       {2, "Selezionare i componenti da installare e deselezionare gli altri, quindi fare clic su Avanti."},
       {3, "&Tipo:"},
       {4, "Installazione personalizzata"},
       {5, "La selezione corrente richiede almeno %s di spazio su disco."},
       {6, "Posizionare il puntatore su un componente per vederne la descrizione."},
       {7, "Descrizione"},
       {8, "Spazio su disco: %s"},
       {10, "Selezione delle attività aggiuntive"},
       {11, "Quali attività aggiuntive si desidera eseguire?"},
       {12, "Selezionare le attività aggiuntive da eseguire durante l'installazione di {p}, quindi fare clic su Avanti."},
       {20, "Selezione della cartella del menu Start"},
       {21, "Dove si desidera creare i collegamenti del programma?"},
       {22, "I collegamenti del programma verranno creati nella seguente cartella del menu Start."},
       {23, "Per continuare, fare clic su Avanti. Per scegliere un'altra cartella, digitarne il nome oppure sceglierla dall'elenco."},
       {24, "&Non creare una cartella nel menu Start"},
       {25, "Il nome della cartella del menu Start non è valido. Deve indicare una cartella all'interno della cartella Programmi: non può essere vuoto, iniziare con una barra rovesciata o un'unità, contenere \"..\" né alcuno dei caratteri < > : \" / | ? *."},
       {26, "La riga di comando indica una scelta che questa installazione non offre: %s.\n\nL'installazione verrà chiusa senza installare nulla."},
       {30, "Tipo di installazione:"},
       {31, "Componenti selezionati:"},
       {32, "Cartella del menu Start:"},
       {33, "Attività aggiuntive:"},
       {34, "(nessun collegamento nel menu Start)"}});
  // The uninstaller's texts (section 4660), "%s" as there.
  t.uninstaller = {"",
                 "Disinstallazione di %s",
                 "Rimuovere %s e tutti i suoi componenti?",
                 "Rimozione di %s",
                 "%s è stato rimosso dal computer.",
                 "%s è stato rimosso. Alcuni file verranno rimossi al riavvio di Windows.",
                 "Non è stato possibile rimuovere alcune parti di %s. Eseguire di nuovo la disinstallazione per rimuovere il resto.",
                 "Il file condiviso %s non è più utilizzato da nessun altro programma. Rimuoverlo?"};
  return t;
}

}  // namespace package_writer
