package com.vantory.test;

import com.vantory.Messages;
import com.vantory.NativeMessageData;
import com.vantory.NotificationCenter;
import java.lang.reflect.Field;
import java.util.Arrays;
import java.util.HashMap;
import java.util.HashSet;
import java.util.Map;
import java.util.TreeMap;

// Drives the bridge from a real virtual machine: arguments are the game library and the probe.
public final class BridgeTest {
    private static int passed;
    private static int failed;
    private static final StringBuilder received = new StringBuilder();

    private static void check(String what, Object expected, Object actual) {
        if (expected.equals(actual)) {
            ++passed;
        } else {
            ++failed;
            System.out.println("FAILED " + what + ": expected <" + expected + "> but was <" + actual + ">");
        }
    }

    private static String describe(Object value) {
        if (value == null) {
            return "null";
        }
        if (value instanceof Object[]) {
            return "Object[]" + Arrays.toString((Object[]) value);
        }
        return value.getClass().getSimpleName() + ":" + value;
    }

    private static String describe(NativeMessageData data) {
        StringBuilder text = new StringBuilder().append(data.eventId);
        for (Map.Entry<String, Object> entry : new TreeMap<>(data.params).entrySet()) {
            text.append(' ').append(entry.getKey()).append('=').append(describe(entry.getValue()));
        }
        return text.toString();
    }

    // Answers the queries as a phone would and keeps what came in.
    private static void answer(NativeMessageData data) {
        received.append(describe(data)).append(';');
        HashMap<String, Object> p = data.params;
        if (data.eventId == Messages.Msg_System_Configuration) {
            p.put("numCpuCores", 6);
        } else if (data.eventId == Messages.Msg_Request_Ad_Status) {
            p.put("status", 1);
            p.put("adTypesAvailable", 3);
            p.put("adTypesLoading", 2);
            p.put("adTypeSelected", 1);
        } else if (data.eventId == Messages.Msg_Show_Ad) {
            p.put("status", 5);
        } else if (data.eventId == Messages.Msg_Get_BuildInfo) {
            p.put("versionName", "1.4.0");
            p.put("versionCode", 140);
        } else if (data.eventId == Messages.Msg_Device_Get_TopNotchHeight) {
            p.put("notchHeight", 90);
        } else if (data.eventId == Messages.Msg_Device_Get_BottomNotchHeight) {
            p.put("notchHeight", "90");
        } else if (data.eventId == Messages.Msg_Native_Message) {
            p.put("rf", 0.25f);
            p.put("rb", false);
            p.put("rl", new Object[] {"x", "y"});
            p.put("unsupported", 3.0);
        }
    }

    private static String takeReceived() {
        String text = received.toString();
        received.setLength(0);
        return text;
    }

    private static NativeMessageData wrapped(int eventId, Object... pairs) {
        NativeMessageData data = new NativeMessageData();
        data.eventId = eventId;
        for (int i = 0; i < pairs.length; i += 2) {
            data.params.put((String) pairs[i], pairs[i + 1]);
        }
        return data;
    }

    private static void checkIds() throws IllegalAccessException {
        check("Msg_Show_Ad", 168, Messages.Msg_Show_Ad);
        check("Msg_Analytics_Log_Event", 264, Messages.Msg_Analytics_Log_Event);
        HashSet<Integer> ids = new HashSet<>();
        for (Field field : Messages.class.getFields()) {
            int id = field.getInt(null);
            check("id of " + field.getName() + " written once", true, id > 0 && ids.add(id));
        }
        check("every name published", 31, ids.size());
    }

    private static void checkReplies() {
        check("cores", "6", Probe.query(Messages.Msg_System_Configuration));
        check("ad status", "1,3,2,1", Probe.query(Messages.Msg_Request_Ad_Status));
        check("show ad", "5", Probe.query(Messages.Msg_Show_Ad));
        check("build info", "1.4.0/140", Probe.query(Messages.Msg_Get_BuildInfo));
        check("notch without a view", "90", Probe.query(Messages.Msg_Device_Get_TopNotchHeight));
        check("notch given as text", "0", Probe.query(Messages.Msg_Device_Get_BottomNotchHeight));
        takeReceived();
    }

    private static void checkOutgoing() {
        String[] expected = {
            "68 attachmentFilename=String:log.txt body=String:Body recipient=String:crew@example.org subject=String:Hello;",
            "68 attachmentFilename=String: body=String: recipient=Boolean:true subject=String:;",
            "187 alert_dialog_id=Integer:12 message=String:Text negative_button_text=String:No"
                + " neutral_button_text=String:Later positive_button_text=String:Yes title=String:Title;",
            "179 status=Boolean:true;",
            "264 event=String:Game Ended keys=Object[][a, b, c] params=Object[][7, 2.50, x];",
            "",
            "31;",
        };
        for (int i = 0; i < expected.length; ++i) {
            Probe.send(i);
            check("outgoing " + i, expected[i], takeReceived());
        }
        Probe.takeLog();
    }

    private static void checkIncoming() {
        int wrap = Messages.Msg_Platform_Message;
        Object[][] cases = {
            {wrap, wrapped(Messages.Msg_Alert_Dialog_Result, "positive_button_selected", true,
                     "negative_button_selected", false, "neutral_button_selected", true, "requestId", 4,
                     "buttonId", 2, "alert_dialog_id", 9),
                "188 buttons=101 ids=4,2,9;"},
            {wrap, wrapped(Messages.Msg_Ad_WillAppear, "adTypeSelected", 2), "170 int=2;"},
            {wrap, wrapped(Messages.Msg_Scores_PrepareToSwitch, "scoresType", 1), "232 int=1;"},
            {wrap, wrapped(Messages.Msg_Set_PlayerName, "playerName", "Ann"), "276 text=Ann;"},
            {wrap, wrapped(Messages.Msg_Ad_WillAppear, "adTypeSelected", "2"), "170 int=0;"},
            {wrap, wrapped(999), ""},
            {wrap, null, ""},
            {Messages.Msg_Show_Alert_Dialog, wrapped(Messages.Msg_Show_Alert_Dialog), ""},
            {Messages.Msg_Pause, null, "4;"},
            {Messages.Msg_Ads_Initialization_Completed, null, "184;"},
            {Messages.Msg_Ad_WillAppear, null, ""},
            {Messages.Msg_Alert_Dialog_Result, null, ""},
        };
        for (Object[] c : cases) {
            NotificationCenter.sendMessageNative((Integer) c[0], c[1]);
            check("incoming " + c[2], c[2], Probe.takeLog());
        }
        check("echo of an incoming message", true, takeReceived().startsWith("188;"));
    }

    private static void checkTypes() {
        String replies = Probe.exchangeAllTypes();
        check("types sent", "278 b=Boolean:true e=null f=Float:1.5 i=Integer:42 l=Object[][one, two] s=String:text;",
            takeReceived());
        check("types read back",
            "b=bool:true;f=float:1.500000;i=int:42;l=list:one|two|;rb=bool:false;rf=float:0.250000;rl=list:x|y|;"
                + "s=string:text;",
            replies);
    }

    public static void main(String[] args) throws Exception {
        System.load(args[0]);
        System.load(args[1]);
        NotificationCenter.setReceiver(BridgeTest::answer);
        Probe.start();
        NotificationCenter.initNative();
        checkIds();
        checkReplies();
        checkOutgoing();
        checkIncoming();
        checkTypes();
        NotificationCenter.setReceiver(data -> {});
        Probe.broadcastMany(100000);
        ++passed;
        System.out.println(passed + " passed, " + failed + " failed");
        System.exit(failed == 0 ? 0 : 1);
    }

    private BridgeTest() {}
}
