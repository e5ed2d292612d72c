function RunScript()
	WalkToPoint("customer", {x = "5250", y = "6250", speed = "100", straight = "0", animation = "", skin = "", delay = "0"})
	Wait("customer", {delay = "1"})
	AddLastAction()
end
