function RunScript()
	SetBirdToPoint("customer", {x = "1840", y = "3962", skin = "", animation = "", delay = "0"})
	MoveCameraToPoint("reza", {x = "3000", y = "3600", time = "2", canvScale = "0.5", delay = "0"})
	WalkToPoint("customer", {x = "4120", y = "3640", speed = "170", straight = "0", animation = "", skin = "", delay = "0"})
	PlayAnimation("customer", {animation = "DL_breath", loop = "1", delay = "0.1", skin = "default", dir = "1", name = "customer"})
	ExcuteRepair("reza", {questId = "ch3_customer1", state = "complete", auto = "true"})
	AddLastAction()
end
